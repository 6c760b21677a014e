/*
 * Downloads a package on a worker thread. Start launches Run, which streams the body into the part
 * file, renames it once it is complete, fetches the signature and then calls the end handler. The
 * stop flag is handed to each HTTP request, so setting it ends whichever one is under way. The
 * lock guards the thread object and is held while joining. The end handler runs on the worker
 * itself, so it must not call Start or Stop, which would join that same thread.
 */
#include "Client/Update/PackageDownload.h"

#include <unistd.h>

#include <cstdio>

#include "Client/Update/FileWrite.h"
#include "Client/Update/PackageSignature.h"
#include "Platform/Http/HttpGet.h"
#include "Platform/Win/DebugOutput.h"

namespace kvupdate {
namespace {

constexpr size_t kMaxSignatureBytes = 4096;

// The signature file beside the package; nothing is left when there is none.
void FetchSignature(const std::string& url, const std::string& path, long connectMs,
                    const std::atomic<bool>& stop) {
    // Removed before the request, so that a failed fetch cannot leave an older package's signature
    // beside the new one.
    std::remove(path.c_str());
    kvhttp::HttpGetOptions options;
    options.connectTimeoutMs = connectMs;
    options.totalTimeoutMs = 10000;
    options.stop = &stop;
    std::string bytes;
    kvhttp::HttpHead head;
    const int result = kvhttp::HttpGet(
        url, options, [](const kvhttp::HttpHead& h) { return h.status == 200; },
        [&bytes](const char* data, size_t size) {
            // Tested before the bytes are added: 4096 in all is accepted, one more is refused.
            if (bytes.size() + size > kMaxSignatureBytes) return false;
            bytes.append(data, size);
            return true;
        },
        head);
    if (result != kvhttp::kOk) return;
    const int fd = OpenForWriting(path, 0600);
    if (fd < 0) return;
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    // The close comes first in the condition, so the descriptor is released even after a failed
    // write. A signature not written whole is removed.
    if (::close(fd) != 0 || !written) std::remove(path.c_str());
}

}  // namespace

PackageDownload::~PackageDownload() { Stop(); }

bool PackageDownload::Start(const std::string& url, const std::string& targetPath,
                            ProgressHandler progress, EndHandler end) {
    std::lock_guard<std::mutex> hold(lock_);
    // A stopped run may still be on its way out: it is waited for; a live one refuses.
    if (running_ && !stop_) return false;
    // A finished worker is still joinable, and assigning to a joinable std::thread ends the
    // program.
    if (worker_.joinable()) worker_.join();
    // Cleared only after the join; earlier, a run still ending could miss its stop.
    stop_ = false;
    // Set before the thread exists, so that the worker's own false at the end cannot be
    // overwritten by it.
    running_ = true;
    worker_ = std::thread(&PackageDownload::Run, this, url, targetPath, std::move(progress),
                          std::move(end));
    return true;
}

void PackageDownload::Stop() {
    // Set before the join, which returns only when Run has ended.
    stop_ = true;
    Join();
}

void PackageDownload::Join() {
    std::lock_guard<std::mutex> hold(lock_);
    if (worker_.joinable()) worker_.join();
}

void PackageDownload::Run(std::string url, std::string target, ProgressHandler progress,
                          EndHandler end) {
    const std::string part = target + ".part";
    std::remove((target + kSignatureSuffix).c_str());
    std::string failure;
    int fd = -1;
    long long length = 0;
    long long received = 0;
    // Starts below 0 so that 0 percent is reported too.
    int shown = -1;
    kvhttp::HttpGetOptions options;
    options.connectTimeoutMs = connectMs_;
    options.stallTimeoutMs = stallMs_;
    options.stop = &stop_;
    kvhttp::HttpHead head;
    const int result = kvhttp::HttpGet(
        url, options,
        [&](const kvhttp::HttpHead& h) {
            if (h.status != 200) {
                failure = "开始下载，HTTP访问文件错误\n";
                return false;
            }
            // Also keeps the percentage below from dividing by zero.
            if (h.contentLength < 1) {
                failure = "开始下载，无法获得更新文件大小\n";
                return false;
            }
            length = h.contentLength;
            // Opened only once the head is accepted, so a refused answer creates no part file and
            // fd stays -1.
            fd = OpenForWriting(part, 0600);
            if (fd < 0) {
                failure = "开始下载，创建文件失败\n";
                return false;
            }
            return true;
        },
        [&](const char* data, size_t size) {
            received += static_cast<long long>(size);
            // Bytes beyond the promised length are refused before they are written, so the
            // percentage cannot pass 100.
            if (received > length) {
                failure = "读取文件异常\n";
                return false;
            }
            if (!WriteAll(fd, data, size)) {
                failure = "写入文件失败\n";
                return false;
            }
            // Rounds down: 150 of 400 bytes give 15000 / 400 = 37.
            const int percent = static_cast<int>(received * 100 / length);
            if (percent != shown) {
                shown = percent;
                if (progress) progress(percent);
            }
            return true;
        },
        head);
    // A close may report a write error that came late, so its failure rules out success. A file
    // never opened counts as closed.
    const bool closed = fd < 0 || ::close(fd) == 0;
    Outcome outcome = Outcome::kFailed;
    if (result == kvhttp::kErrStopped) {
        outcome = Outcome::kStopped;
    } else if (result == kvhttp::kOk && received == length && closed) {
        // Both names lie in the same folder, so the rename puts the whole file in place of an
        // older target in one step.
        if (std::rename(part.c_str(), target.c_str()) == 0) {
            FetchSignature(url + kSignatureSuffix, target + kSignatureSuffix, connectMs_, stop_);
            // Set whatever became of the signature: even a stop during that fetch still ends as
            // succeeded.
            outcome = Outcome::kSucceeded;
        } else {
            failure = "开始下载，创建文件失败\n";
        }
    } else if (failure.empty()) {
        // Reached only when no callback left a reason. Status 0 is reported as a request timeout,
        // anything else as a read error.
        failure = head.status == 0 ? "开始下载，Http请求超时\n" : "读取文件异常\n";
    }
    if (outcome == Outcome::kFailed) OutputDebugStringA(failure.c_str());
    // Cleared before the end handler, which therefore sees IsRunning as false.
    running_ = false;
    if (end) end(outcome, failure);
}

}  // namespace kvupdate
