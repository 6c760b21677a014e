#pragma once
// The clock a page collector reads and waits on: the tick count in milliseconds and a wait
// on the collector's condition for at most some milliseconds. Tests put in one that moves
// only when told.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CollectorClock {
public:
    virtual ~CollectorClock() = default;
    virtual uint32_t NowMs() = 0;
    virtual void WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                         uint32_t ms) = 0;

    static CollectorClock& Steady();
};

class SteadyCollectorClock : public CollectorClock {
public:
    uint32_t NowMs() override {
        using namespace std::chrono;
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                 uint32_t ms) override {
        wake.wait_for(lock, std::chrono::milliseconds(ms));
    }
};

inline CollectorClock& CollectorClock::Steady() {
    static SteadyCollectorClock clock;
    return clock;
}
