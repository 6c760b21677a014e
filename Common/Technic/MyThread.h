#pragma once
// Base class of every worker thread. A subclass sets its own stop condition, then calls
// Stop; it stops its thread in its own destructor, before its members go away.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class MyThread {
public:
    MyThread();
    virtual ~MyThread();
    MyThread(const MyThread&) = delete;
    MyThread& operator=(const MyThread&) = delete;

    static constexpr int kErrAlreadyRunning = -5;
    static constexpr int kErrNoThread = -2;
    static constexpr int kErrNotRunning = -4;

    // 0 started; -5 already running; -2 no thread could be created. Returns once the body
    // has begun (its LeaveStartLock, or its end).
    int Start();
    // Waits up to 5 s (kStopPolls wait steps of 10 ms) for the body to end by itself, then
    // joins without limit.
    int Stop();
    static constexpr int kStopPolls = 500;
    // Replaces one 10 ms step of Stop's wait, so that tests need not wait out the 5 s.
    // Set while no Stop is under way.
    void SetStopWaitStep(std::function<void()> step);
    // 0 a running thread was waited for; -4 none was running (or called from the thread).
    int Join();
    bool IsRunning() const;
    // Every body calls this first.
    void LeaveStartLock();
    // A thread cannot be ended safely from outside: always -4.
    int Kill();
    int GetExitCode() const;

    void SetName(const std::string& name);
    std::string GetName() const;
    uint32_t GetThreadId() const;
    void SetUserValue(intptr_t value);
    intptr_t GetUserValue() const;
    void SetUserValue2(intptr_t value);

protected:
    virtual int Run() = 0;

private:
    void ThreadProc();
    bool CalledFromOwnThread() const;
    void SignalStarted();
    void WaitForEnd();

    mutable std::mutex state_;
    std::condition_variable stateChanged_;
    bool running_ = false;   // guarded by state_
    int exitCode_ = 0;       // guarded by state_
    bool started_ = false;   // guarded by state_; the one-shot start event
    uint32_t threadId_ = 0;  // guarded by state_
    std::thread::id nativeId_;  // guarded by state_

    std::function<void()> stopWaitStep_;  // empty: wait on stateChanged_

    std::mutex joinLock_;  // one joiner at a time
    std::thread thread_;   // guarded by joinLock_ (and state_ while Start assigns it)

    mutable std::mutex nameLock_;
    std::string name_;  // guarded by nameLock_
    intptr_t userValue_ = 0;
    intptr_t userValue2_ = 0;
};
