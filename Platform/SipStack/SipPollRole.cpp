/*
 * Passes one polling role between the stack thread and application threads that wait for events.
 * The stack thread blocks in AcquireForStack, while a waiter registers with EnterWaiter, tries for
 * the role without blocking, and leaves through LeaveWaiter, which starts the grace. One mutex
 * guards the state, and changed_ wakes both AcquireForStack and WaitFree.
 */
#include "Platform/SipStack/SipPollRole.h"

namespace kvsip {

bool SipPollRole::AcquireForStack() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_) {
        if (polling_ || waiters_ > 0) {
            stackParked_ = true;
            changed_.wait(lock);
            stackParked_ = false;
            continue;
        }
        // Counted from the last departure: with a grace of 100 ms and a waiter gone for 30 ms,
        // about 70 ms remain. The loop then checks everything again, since a waiter may have come
        // meanwhile.
        Clock::time_point takeOver = lastLeft_ + grace_;
        if (Clock::now() < takeOver) {
            changed_.wait_until(lock, takeOver);
            continue;
        }
        polling_ = true;
        stackPolls_ = true;
        return true;
    }
    return false;
}

void SipPollRole::SetGrace(std::chrono::milliseconds grace) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        grace_ = grace;
    }
    changed_.notify_all();
}

bool SipPollRole::TryAcquireForWaiter() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_ || polling_) return false;
    polling_ = true;
    return true;
}

void SipPollRole::Release() {
    // Once stopped, the notification is unconditional, because WaitFree sleeps on the same
    // condition variable.
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        polling_ = false;
        stackPolls_ = false;
        // The parked stack thread only cares once no waiter is left; waiters are nudged
        // through the events.
        wake = stopped_ || (stackParked_ && waiters_ == 0);
    }
    if (wake) changed_.notify_all();
}

bool SipPollRole::EnterWaiter() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++waiters_;
    return stackPolls_;
}

void SipPollRole::LeaveWaiter() {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --waiters_;
        lastLeft_ = Clock::now();
        // A stack thread waiting out the grace wakes by itself.
        wake = waiters_ == 0 && stackParked_;
    }
    if (wake) changed_.notify_all();
}

void SipPollRole::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

void SipPollRole::WaitFree() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !polling_; });
}

void SipPollRole::Restart() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = false;
}

}  // namespace kvsip
