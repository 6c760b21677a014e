#pragma once
// The download of an installation package on a worker thread: the body goes into
// "<target>.part", which becomes the target only when exactly Content-Length bytes came;
// then the detached signature beside it on the server is fetched into "<target>.sig" (none
// is no failure here; the installation asks for it). Stop ends a download at once; the part
// written so far stays as "<target>.part".
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kvupdate {

class PackageDownload {
public:
    enum class Outcome { kSucceeded, kStopped, kFailed };
    // Both are called on the worker thread: progress with each new whole percentage, the end
    // once with the outcome and, for a failure, its debug text.
    using ProgressHandler = std::function<void(int percent)>;
    using EndHandler = std::function<void(Outcome outcome, const std::string& failure)>;

    PackageDownload() = default;
    ~PackageDownload();
    PackageDownload(const PackageDownload&) = delete;
    PackageDownload& operator=(const PackageDownload&) = delete;

    // stallMs: a body that brings nothing for that long fails (0: waits for ever).
    void SetTimeLimits(long connectMs, long stallMs) {
        connectMs_ = connectMs;
        stallMs_ = stallMs;
    }
    // False while a download runs; a stopped one still ending is waited for first. url is
    // the package's; its signature is url + ".sig".
    bool Start(const std::string& url, const std::string& targetPath, ProgressHandler progress,
               EndHandler end);
    // Ends a running download (its end handler reports kStopped) and waits for the worker.
    void Stop();
    // The same without waiting: the worker ends at its next look at the flag.
    void RequestStop() { stop_ = true; }
    bool IsRunning() const { return running_; }

private:
    void Run(std::string url, std::string target, ProgressHandler progress, EndHandler end);
    void Join();

    std::mutex lock_;
    std::thread worker_;  // guarded by lock_
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    long connectMs_ = 2000;
    long stallMs_ = 30000;
};

}  // namespace kvupdate
