#pragma once
// Who reads the sockets and runs the timers of one stack context. An application thread
// that waits for an event does it itself, so that a packet wakes the one thread that wants
// its event rather than the stack thread, which then has to wake that one. The stack thread
// takes the role only when nobody has waited for a while, and parks while somebody does.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kvsip {

class SipPollRole {
public:
    using Clock = std::chrono::steady_clock;

    SipPollRole() = default;
    SipPollRole(const SipPollRole&) = delete;
    SipPollRole& operator=(const SipPollRole&) = delete;

    // The stack thread: blocks until it may poll, that is nobody polls, nobody waits and the
    // last waiter left at least the grace ago (it may come back at once); false once
    // stopped.
    bool AcquireForStack();
    // The grace follows the timer scale; a new one applies to a stack thread already waiting
    // it out.
    void SetGrace(std::chrono::milliseconds grace);
    // A waiting thread: true when it took the role.
    bool TryAcquireForWaiter();
    // By whoever holds the role.
    void Release();

    // A thread begins or ends its wait for events. Enter tells whether the stack thread
    // polls now: it is to be woken then, so that it parks and leaves the role.
    bool EnterWaiter();
    void LeaveWaiter();

    // Ends the stack thread's park and keeps anybody from taking the role.
    void Stop();
    // Until nobody holds the role (after Stop, and after the poller was woken).
    void WaitFree();
    // Before a new start.
    void Restart();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;                  // guarded by mutex_
    bool polling_ = false;                  // guarded by mutex_
    bool stackPolls_ = false;               // guarded by mutex_
    bool stackParked_ = false;              // parked without a time limit; guarded by mutex_
    int waiters_ = 0;                       // guarded by mutex_
    Clock::time_point lastLeft_;            // guarded by mutex_
    std::chrono::milliseconds grace_{100};  // guarded by mutex_
};

}  // namespace kvsip
