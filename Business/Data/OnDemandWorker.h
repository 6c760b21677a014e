#pragma once
// A worker thread that the first job starts and that then stays, waiting for the next job,
// until it is stopped: a job queued while another ends is never left behind. Jobs run in
// the order they were queued, with no lock of the worker held, so a slow job (a slow
// listener) never stalls the thread that queues.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "Common/Technic/MyThread.h"

class OnDemandWorker : private MyThread {
public:
    using Job = std::function<void()>;

    // stopText (may be null) is written to the debugger output when a worker that ran stops.
    explicit OnDemandWorker(const char* stopText);
    ~OnDemandWorker() override;

    // Queues one job, or several together; nothing once stopping. A thread that cannot be
    // started leaves the jobs queued, and the next job tries again.
    void Post(Job job);
    void Post(std::vector<Job> jobs);
    // Drops the jobs not yet begun; a job under way ends normally.
    void DropQueued();
    // Drops what is queued, lets a job under way end and joins the thread.
    void Stop();
    // Long jobs check it, so that a stop does not wait out a long answer.
    bool Stopping() const { return stopping_.load(); }
    // Returns once every job queued before the call has ended.
    void WaitIdle();

private:
    int Run() override;
    void StartIfIdle(bool start);

    const char* stopText_;
    std::atomic<bool> stopping_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;  // guarded by lock_
    bool busy_ = false;      // guarded by lock_; a job is under way
    bool started_ = false;   // guarded by lock_; the thread was started
};
