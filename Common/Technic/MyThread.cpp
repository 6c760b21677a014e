/*
 * Runs a subclass's Run on a std::thread and tracks it through flags guarded by state_. Start
 * creates the thread and waits until the body calls LeaveStartLock or ends; once Run returns,
 * ThreadProc records the exit code and clears running_. Stop polls for that end and falls through
 * to Join, which takes joinLock_ before touching thread_. Where both locks are held, joinLock_ is
 * taken first.
 */
#include "Common/Technic/MyThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <utility>

MyThread::MyThread() = default;

MyThread::~MyThread() {
    Join();
    std::lock_guard<std::mutex> guard(nameLock_);
    name_.clear();
}

int MyThread::Start() {
    // Checked before joinLock_ is taken: a joiner may hold that lock while it waits for this very
    // body.
    if (IsRunning()) return kErrAlreadyRunning;  // also a body restarting itself
    std::lock_guard<std::mutex> joinGuard(joinLock_);
    std::unique_lock<std::mutex> lock(state_);
    if (running_) return kErrAlreadyRunning;
    if (thread_.joinable()) {
        // The previous body has ended; collect it before starting again.
        lock.unlock();
        thread_.join();
        lock.lock();
    }
    running_ = true;
    started_ = false;
    exitCode_ = 0;
    try {
        // state_ is held here, so the new thread blocks in ThreadProc until the wait below
        // releases it.
        thread_ = std::thread(&MyThread::ThreadProc, this);
    } catch (const std::system_error&) {
        running_ = false;
        return kErrNoThread;
    }
    stateChanged_.wait(lock, [this] { return started_; });
    return 0;
}

void MyThread::ThreadProc() {
    {
        std::lock_guard<std::mutex> guard(state_);
        threadId_ = static_cast<uint32_t>(syscall(SYS_gettid));
        nativeId_ = std::this_thread::get_id();
    }
    int code = Run();
    SignalStarted();  // a body that never called LeaveStartLock must not keep Start waiting
    std::lock_guard<std::mutex> guard(state_);
    // Set under the same lock as running_, so whoever sees the body ended also sees its code.
    exitCode_ = code;
    running_ = false;
    stateChanged_.notify_all();
}

void MyThread::SignalStarted() {
    std::lock_guard<std::mutex> guard(state_);
    if (started_) return;
    started_ = true;
    stateChanged_.notify_all();
}

void MyThread::LeaveStartLock() { SignalStarted(); }

bool MyThread::CalledFromOwnThread() const {
    std::lock_guard<std::mutex> guard(state_);
    // The id stays stored after the body ends and may be given to a later thread, hence the test
    // of running_.
    return running_ && nativeId_ == std::this_thread::get_id();
}

int MyThread::Stop() {
    if (CalledFromOwnThread()) return kErrNotRunning;
    for (int i = 0; i < kStopPolls && IsRunning(); ++i) {
        if (stopWaitStep_) {
            stopWaitStep_();
        } else {
            WaitForEnd();
        }
    }
    // Join reports what it finds now: 0 if the body outlasted the polls, kErrNotRunning if it
    // ended during them.
    return Join();
}

// One step of Stop's wait: 10 ms, or less when the body ends meanwhile.
void MyThread::WaitForEnd() {
    std::unique_lock<std::mutex> lock(state_);
    stateChanged_.wait_for(lock, std::chrono::milliseconds(10), [this] { return !running_; });
}

void MyThread::SetStopWaitStep(std::function<void()> step) { stopWaitStep_ = std::move(step); }

int MyThread::Join() {
    if (CalledFromOwnThread()) return kErrNotRunning;
    std::lock_guard<std::mutex> joinGuard(joinLock_);
    bool wasRunning;
    {
        std::lock_guard<std::mutex> guard(state_);
        wasRunning = running_;
    }
    // state_ must be free here, because the body needs it to finish.
    if (thread_.joinable()) thread_.join();
    if (!wasRunning) return kErrNotRunning;
    std::lock_guard<std::mutex> guard(state_);
    running_ = false;
    return 0;
}

bool MyThread::IsRunning() const {
    std::lock_guard<std::mutex> guard(state_);
    return running_;
}

int MyThread::Kill() { return kErrNotRunning; }

int MyThread::GetExitCode() const {
    std::lock_guard<std::mutex> guard(state_);
    return running_ ? 0 : exitCode_;
}

void MyThread::SetName(const std::string& name) {
    std::lock_guard<std::mutex> guard(nameLock_);
    name_ = name;
}

std::string MyThread::GetName() const {
    std::lock_guard<std::mutex> guard(nameLock_);
    return name_;
}

uint32_t MyThread::GetThreadId() const {
    std::lock_guard<std::mutex> guard(state_);
    return threadId_;
}

void MyThread::SetUserValue(intptr_t value) { userValue_ = value; }
intptr_t MyThread::GetUserValue() const { return userValue_; }
void MyThread::SetUserValue2(intptr_t value) { userValue2_ = value; }
