/*
 * Implements both clocks around one lock and one condition variable apiece. A sleeper tests its
 * time and its stop condition with the lock held, and Wake notifies under the same lock, so a
 * condition changed before Wake cannot slip in between a sleeper's test and its wait. Since stop()
 * runs under that lock, it must not call back into the clock.
 */
#include "plugins/Panox/Strategy/LoaderClock.h"

#include <chrono>

namespace panox {
namespace {

class SteadyLoaderClock : public LoaderClock {
public:
    uint32_t Now() override {
        using namespace std::chrono;
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(uint32_t ms, const std::function<bool()>& stop) override {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, std::chrono::milliseconds(ms), stop);
    }
    void Wake() override {
        std::lock_guard<std::mutex> hold(lock_);
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
};

}  // namespace

LoaderClock& LoaderClock::Steady() {
    static SteadyLoaderClock clock;
    return clock;
}

uint32_t ManualLoaderClock::Now() {
    std::lock_guard<std::mutex> hold(lock_);
    return now_;
}

void ManualLoaderClock::Sleep(uint32_t ms, const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> hold(lock_);
    const uint32_t until = now_ + ms;
    sleepers_.insert(until);
    changed_.notify_all();
    // The signed difference survives the wrap: a sleep of 0x200 begun at 0xFFFFFF00 is due at
    // 0x100, and now_ - until stays negative until then.
    changed_.wait(hold, [&] { return static_cast<int32_t>(now_ - until) >= 0 || stop(); });
    // Advance may have removed this entry already; erasing by iterator leaves others due at the
    // same time counted.
    const auto mine = sleepers_.find(until);
    if (mine != sleepers_.end()) sleepers_.erase(mine);
    changed_.notify_all();
}

void ManualLoaderClock::Wake() {
    std::lock_guard<std::mutex> hold(lock_);
    changed_.notify_all();
}

void ManualLoaderClock::Advance(uint32_t ms) {
    std::lock_guard<std::mutex> hold(lock_);
    now_ += ms;
    sleepers_.erase(sleepers_.begin(), sleepers_.upper_bound(now_));
    changed_.notify_all();
}

void ManualLoaderClock::WaitForSleepers(int count) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return static_cast<int>(sleepers_.size()) >= count; });
}

int ManualLoaderClock::Sleepers() {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(sleepers_.size());
}

}  // namespace panox
