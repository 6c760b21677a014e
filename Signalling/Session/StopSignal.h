#pragma once
// The stopping flag of a session and every wait that must end when it is raised. Waits on
// events go through Wait, answer tables register themselves; Stop raises the flag and wakes
// them all, so that no operation waits out its time limit on a stopping session.
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "Signalling/Session/SyncEvent.h"
#include "Signalling/Session/Wakeable.h"

namespace SOKEL_LIB {

class StopSignal {
public:
    StopSignal() = default;
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool Stopped() const { return stopped_.load(); }
    // true the first time: raises the flag and wakes every registered wait.
    bool Stop();

    void Add(Wakeable* wait);
    void Remove(Wakeable* wait);

    // Waits on the event up to seconds (scaled; -1 without limit): true when it was set
    // and the session is not stopping.
    bool Wait(SyncEvent& event, long seconds);
    // The same for a real duration (scaled here).
    bool WaitFor(SyncEvent& event, std::chrono::milliseconds real);
    // The same until a deadline already scaled (a limit measured in scaled ticks);
    // time_point::max() waits without limit.
    bool WaitUntil(SyncEvent& event, std::chrono::steady_clock::time_point deadline);
    // A pause that ends at once when the session stops: false then.
    bool Sleep(std::chrono::milliseconds real);

    const std::atomic<bool>& Flag() const { return stopped_; }

private:
    bool WaitOn(SyncEvent& event, std::chrono::milliseconds real, bool unlimited);

    std::atomic<bool> stopped_{false};
    std::mutex lock_;
    std::vector<Wakeable*> waits_;  // guarded by lock_
    SyncEvent sleeper_;             // never set: pauses wait on it
};

}  // namespace SOKEL_LIB
