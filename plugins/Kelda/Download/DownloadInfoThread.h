#pragma once
// The refresh thread of the download list: every period it runs the pass it was given (the
// view's speed, remaining-time and progress refresh). Started by the first data block, it
// runs until its owner stops it for good; a start after that does nothing.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class DownloadInfoThread {
public:
    static constexpr int kPeriodMs = 3000;

    explicit DownloadInfoThread(std::function<void()> pass, int periodMs = kPeriodMs);
    ~DownloadInfoThread();  // stops it
    DownloadInfoThread(const DownloadInfoThread&) = delete;
    DownloadInfoThread& operator=(const DownloadInfoThread&) = delete;

    // Any thread; nothing when it runs already or was stopped.
    void Start();
    bool IsRunning() const;
    // Ends the thread and joins it; no later Start runs it again.
    void Stop();

private:
    void Run();

    const std::function<void()> pass_;
    const int period_ms_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool running_ = false;  // guarded by lock_
    bool stopped_ = false;  // guarded by lock_
    std::thread thread_;    // started and joined under lock_
};
