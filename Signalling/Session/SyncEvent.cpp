/*
 * Builds an event from a flag, a mutex and a condition variable. Set and Wake both notify, but
 * only Set leaves a signal behind; Wait and WaitFor turn their limits into deadlines for
 * WaitUntil.
 */
#include "Signalling/Session/SyncEvent.h"

#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {

void SyncEvent::Set() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        signalled_ = true;
    }
    changed_.notify_all();
}

void SyncEvent::Reset() {
    std::lock_guard<std::mutex> guard(lock_);
    signalled_ = false;
}

bool SyncEvent::Wait(long seconds) { return WaitUntil(SokelTime::DeadlineAfter(seconds), nullptr); }

bool SyncEvent::WaitFor(std::chrono::milliseconds real, const std::atomic<bool>* abandon) {
    // Caught before the sum below, which would overflow with the largest duration.
    if (real == std::chrono::milliseconds::max()) {
        return WaitUntil(std::chrono::steady_clock::time_point::max(), abandon);
    }
    return WaitUntil(std::chrono::steady_clock::now() + SokelTime::Scaled(real), abandon);
}

void SyncEvent::Wake() {
    // Taking the lock orders the wake after a waiter's look at its abandon flag.
    { std::lock_guard<std::mutex> guard(lock_); }
    changed_.notify_all();
}

bool SyncEvent::WaitUntil(std::chrono::steady_clock::time_point deadline,
                          const std::atomic<bool>* abandon) {
    std::unique_lock<std::mutex> lock(lock_);
    // Checked before sleeping and after each wake, so an earlier signal returns at once and a
    // spurious wake does not end the wait.
    auto ready = [&] { return signalled_ || (abandon != nullptr && abandon->load()); };
    if (deadline == std::chrono::steady_clock::time_point::max()) {
        changed_.wait(lock, ready);
    } else {
        changed_.wait_until(lock, deadline, ready);
    }
    // The flag alone decides the result, even after a timeout or an abandoned wait. Of several
    // waiters woken together, the first to get here takes the signal.
    bool signalled = signalled_;
    signalled_ = false;
    return signalled;
}

}  // namespace SOKEL_LIB
