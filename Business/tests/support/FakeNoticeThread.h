#pragma once
// The business test double's own notice thread: notices posted to it are delivered one after
// another, in the order posted, off the caller's thread, as the business library's threads
// deliver them. Started by the first post; Stop (and the destructor) deliver what is queued
// and join it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class FakeNoticeThread {
public:
    FakeNoticeThread() = default;
    ~FakeNoticeThread() { Stop(); }
    FakeNoticeThread(const FakeNoticeThread&) = delete;
    FakeNoticeThread& operator=(const FakeNoticeThread&) = delete;

    void Post(std::function<void()> notice);
    void Stop();
    // Nothing queued and nothing being delivered.
    bool Idle() const;
    // The thread's id; a default id before the first post.
    std::thread::id Id() const;

private:
    void Run();

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;  // guarded by lock_
    bool delivering_ = false;                  // guarded by lock_
    bool stopping_ = false;                    // guarded by lock_
    std::thread::id id_;                       // guarded by lock_
    std::mutex start_lock_;                    // taken before lock_
    std::thread thread_;                       // guarded by start_lock_
};
