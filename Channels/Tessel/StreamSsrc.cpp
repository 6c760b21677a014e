/*
 * Draws stream SSRCs from one generator, seeded on first use and shared under a lock.
 */
#include "Channels/Tessel/StreamSsrc.h"

#include <mutex>
#include <random>

uint32_t NextStreamSsrc() {
    static std::mutex lock;
    static std::mt19937 engine{std::random_device{}()};
    static std::uniform_int_distribution<uint32_t> values(1, 0x7fffffff);
    std::lock_guard<std::mutex> guard(lock);
    return values(engine);
}
