/*
 * Runs a given function at a fixed interval on its own thread until it is stopped for good. One
 * mutex guards both flags, and the condition variable cuts the current wait short when stopping.
 */
#include "plugins/Kelda/Download/DownloadInfoThread.h"

#include <chrono>

#include "Platform/Win/DebugOutput.h"

DownloadInfoThread::DownloadInfoThread(std::function<void()> pass, int periodMs)
    : pass_(std::move(pass)), period_ms_(periodMs) {}

DownloadInfoThread::~DownloadInfoThread() { Stop(); }

void DownloadInfoThread::Start() {
    std::lock_guard<std::mutex> guard(lock_);
    if (running_ || stopped_) return;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

bool DownloadInfoThread::IsRunning() const {
    std::lock_guard<std::mutex> guard(lock_);
    return running_;
}

void DownloadInfoThread::Stop() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopped_) return;
        stopped_ = true;
        // The thread is moved out so that the join happens without the lock. Run takes the lock
        // again after each pass, so joining while holding it would deadlock.
        ending = std::move(thread_);
    }
    wake_.notify_all();
    if (ending.joinable()) ending.join();
    std::lock_guard<std::mutex> guard(lock_);
    running_ = false;
}

void DownloadInfoThread::Run() {
    const auto period = std::chrono::milliseconds(period_ms_);
    std::unique_lock<std::mutex> lock(lock_);
    // A timeout returns false and runs a pass, so the first pass comes one full period after the
    // start.
    while (!wake_.wait_for(lock, period, [this] { return stopped_; })) {
        lock.unlock();
        pass_();
        lock.lock();
    }
    lock.unlock();
    OutputDebugStringA("\n========================DownloadInfoThread exit!=====================\n");
}
