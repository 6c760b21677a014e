/*
 * Backs the player clock with the steady clock and real thread sleeps, and hands one shared
 * instance to all callers of System.
 */
#include "Players/Vidra/PlayerClock.h"

#include <chrono>
#include <thread>

namespace {

class SystemClock : public PlayerClock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepMs(int ms) override {
        // Zero or a negative wait returns at once.
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

}  // namespace

std::shared_ptr<PlayerClock> PlayerClock::System() {
    static const std::shared_ptr<PlayerClock> clock = std::make_shared<SystemClock>();
    return clock;
}
