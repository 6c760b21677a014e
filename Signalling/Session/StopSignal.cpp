#include "Signalling/Session/StopSignal.h"

#include <algorithm>

namespace SOKEL_LIB {

bool StopSignal::Stop() {
    std::vector<Wakeable*> waits;
    {
        std::lock_guard<std::mutex> guard(lock_);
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
    if (it != waits_.end()) waits_.erase(it);
}

bool StopSignal::Wait(SyncEvent& event, long seconds) {
    return WaitOn(event, std::chrono::seconds(seconds < 0 ? 0 : seconds), seconds < 0);
}

bool StopSignal::WaitFor(SyncEvent& event, std::chrono::milliseconds real) {
    return WaitOn(event, real, false);
}

bool StopSignal::Sleep(std::chrono::milliseconds real) {
    WaitOn(sleeper_, real, false);
    return !Stopped();
}

bool StopSignal::WaitOn(SyncEvent& event, std::chrono::milliseconds real, bool unlimited) {
    Add(&event);
    bool signalled = unlimited ? event.WaitFor(std::chrono::milliseconds::max(), &stopped_)
                               : event.WaitFor(real, &stopped_);
    Remove(&event);
    return signalled && !Stopped();
}

}  // namespace SOKEL_LIB
