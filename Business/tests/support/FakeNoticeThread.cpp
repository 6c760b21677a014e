/*
 * Runs posted functions one at a time on a worker that the first Post starts; Stop refuses further
 * posts, lets the queue drain, then joins.
 */
#include "Business/tests/support/FakeNoticeThread.h"

void FakeNoticeThread::Post(std::function<void()> notice) {
    // Held throughout, so two first posts cannot both start a thread.
    std::lock_guard<std::mutex> start(start_lock_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_) return;
        queue_.push_back(std::move(notice));
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
        // Id() reads id_ under lock_ alone.
        std::lock_guard<std::mutex> guard(lock_);
        id_ = thread_.get_id();
    }
    wake_.notify_one();
}

void FakeNoticeThread::Stop() {
    std::thread running;
    {
        std::lock_guard<std::mutex> start(start_lock_);
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        // Taking the handle leaves a second Stop nothing to join.
        running = std::move(thread_);
    }
    wake_.notify_one();
    // Joined outside the locks: a notice still being delivered may post, and is refused.
    if (running.joinable()) running.join();
}

bool FakeNoticeThread::Idle() const {
    std::lock_guard<std::mutex> guard(lock_);
    // The queue alone is not enough: Run pops a notice before calling it.
    return queue_.empty() && !delivering_;
}

std::thread::id FakeNoticeThread::Id() const {
    std::lock_guard<std::mutex> guard(lock_);
    return id_;
}

void FakeNoticeThread::Run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        // With two notices queued at Stop, both run first.
        if (queue_.empty()) return;  // stopping, and everything delivered
        std::function<void()> notice = std::move(queue_.front());
        queue_.pop_front();
        delivering_ = true;
        // Delivered without the lock: a notice may post the next one.
        guard.unlock();
        notice();
        guard.lock();
        delivering_ = false;
    }
}
