/*
 * Runs queued jobs one at a time on a thread that the first Post starts. Post appends under lock_
 * and wakes Run, which takes the front job and calls it with the lock released. Stop sets
 * stopping_, which ends the loop in Run and releases threads blocked in WaitIdle.
 */
#include "Business/Data/OnDemandWorker.h"

#include <utility>

#include "Platform/Win/DebugOutput.h"

OnDemandWorker::OnDemandWorker(const char* stopText) : stopText_(stopText) {}

OnDemandWorker::~OnDemandWorker() { Stop(); }

void OnDemandWorker::Post(Job job) {
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_.load()) return;
        queue_.push_back(std::move(job));
        // Tested and set under one lock, so of two threads posting at once only one starts the
        // thread.
        start = !started_;
        started_ = true;
    }
    StartIfIdle(start);
}

void OnDemandWorker::Post(std::vector<Job> jobs) {
    if (jobs.empty()) return;
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_.load()) return;
        for (Job& job : jobs) queue_.push_back(std::move(job));
        start = !started_;
        started_ = true;
    }
    StartIfIdle(start);
}

void OnDemandWorker::StartIfIdle(bool start) {
    wake_.notify_one();
    if (start && Start() != 0) {
        std::lock_guard<std::mutex> guard(lock_);
        started_ = false;
    }
}

void OnDemandWorker::DropQueued() {
    std::lock_guard<std::mutex> guard(lock_);
    queue_.clear();
    // With a job under way, Run notifies instead, once that job has ended and the queue is empty.
    if (!busy_) idle_.notify_all();
}

void OnDemandWorker::Stop() {
    bool ran = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Only the first call gets past here; the destructor's call after an explicit Stop returns
        // without joining again.
        if (stopping_.exchange(true)) return;
        queue_.clear();
        ran = started_;
    }
    wake_.notify_all();
    idle_.notify_all();
    Join();
    if (ran && stopText_ != nullptr) OutputDebugStringA(stopText_);
}

void OnDemandWorker::WaitIdle() {
    std::unique_lock<std::mutex> lock(lock_);
    idle_.wait(lock, [this] { return stopping_.load() || (queue_.empty() && !busy_); });
}

int OnDemandWorker::Run() {
    LeaveStartLock();
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_.load() || !queue_.empty(); });
        if (stopping_.load()) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        // busy_ is still true here, so WaitIdle also waits until the job's captures are destroyed.
        job = nullptr;  // an answer's records die here, after their notices
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
    return 0;
}
