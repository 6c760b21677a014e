/*
 * Ends the waits of a session through one flag. Each wait here comes down to WaitUntil, which
 * registers the event while it waits and passes it the flag as its abandon condition.
 */
#include "Signalling/Session/StopSignal.h"

#include <algorithm>

#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {

bool StopSignal::Stop() {
    std::vector<Wakeable*> waits;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Raised under the lock that Add takes: a wait registered too late for the copy below
        // finds the flag already up and returns at once.
        if (stopped_.exchange(true)) return false;
        waits = waits_;
    }
    for (Wakeable* wait : waits) wait->Wake();
    return true;
}

void StopSignal::Add(Wakeable* wait) {
    std::lock_guard<std::mutex> guard(lock_);
    waits_.push_back(wait);
}

void StopSignal::Remove(Wakeable* wait) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find(waits_.begin(), waits_.end(), wait);
    // Erases a single entry, because several pauses at once register sleeper_ once each.
    if (it != waits_.end()) waits_.erase(it);
}

bool StopSignal::Wait(SyncEvent& event, long seconds) {
    return WaitOn(event, std::chrono::seconds(seconds < 0 ? 0 : seconds), seconds < 0);
}

bool StopSignal::WaitFor(SyncEvent& event, std::chrono::milliseconds real) {
    return WaitOn(event, real, false);
}

bool StopSignal::WaitUntil(SyncEvent& event, std::chrono::steady_clock::time_point deadline) {
    Add(&event);
    bool signalled = event.WaitUntil(deadline, &stopped_);
    Remove(&event);
    // A signal that coincides with the stop is consumed but reported as false.
    return signalled && !Stopped();
}

bool StopSignal::Sleep(std::chrono::milliseconds real) {
    // The result says nothing, as sleeper_ is never set; only the flag tells a full pause from a
    // stopped one.
    WaitOn(sleeper_, real, false);
    return !Stopped();
}

bool StopSignal::WaitOn(SyncEvent& event, std::chrono::milliseconds real, bool unlimited) {
    return WaitUntil(event, unlimited ? std::chrono::steady_clock::time_point::max()
                                      : std::chrono::steady_clock::now() + SokelTime::Scaled(real));
}

}  // namespace SOKEL_LIB
