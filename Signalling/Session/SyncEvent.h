#pragma once
// A manual-reset event: Set signals it until a wait takes the signal or Reset clears it. A
// signal given before a wait began is seen by that wait. Times are scaled (SokelTime).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Signalling/Session/Wakeable.h"

namespace SOKEL_LIB {

class SyncEvent : public Wakeable {
public:
    SyncEvent() = default;
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void Set();
    void Reset();
    // seconds -1 waits without limit. true when the event was signalled; it is reset after
    // the wait in every case.
    bool Wait(long seconds);
    // As Wait, for a real duration (scaled here); ends early, false, once abandon is true
    // and the event is woken.
    bool WaitFor(std::chrono::milliseconds real, const std::atomic<bool>* abandon = nullptr);
    // As WaitFor, until a deadline that is already scaled; time_point::max() waits without
    // limit.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline,
                   const std::atomic<bool>* abandon);
    void Wake() override;

private:

    std::mutex lock_;
    std::condition_variable changed_;
    bool signalled_ = false;  // guarded by lock_
};

}  // namespace SOKEL_LIB
