#include "Channels/Quillo/Cache/RecordCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Channels/Quillo/Cache/CacheLog.h"
#include "Platform/Win/Paths.h"

CRecordCache::~CRecordCache() {
    if (fd_ < 0) return;
    close(fd_);
    quillo_cache::CacheLog(1, "Playback: Delete recordcache file!");
    unlink(fsPath_.c_str());
}

bool CRecordCache::Create(const std::string& path) {
    std::string fsPath;
    if (fd_ >= 0 || !kvwin::AnsiFileSystemPath(path.c_str(), fsPath)) return false;
    // A file of the same name belongs to another channel of the camera (or to a run that
    // ended without clearing up): never append to it, never delete it.
    const int fd = open(fsPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    fd_ = fd;
    path_ = path;
    fsPath_ = fsPath;
    std::lock_guard<std::mutex> guard(appendLock_);
    writerOpen_ = true;
    return true;
}

int CRecordCache::Append(const char* data, int len) {
    std::lock_guard<std::mutex> guard(appendLock_);
    if (!writerOpen_ || len < 0 || (len > 0 && data == nullptr)) return kFailed;
    int64_t taken = 0;
    bool failed = false;
    while (taken < len) {
        const ssize_t n = write(fd_, data + taken, static_cast<size_t>(len - taken));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            break;
        }
        taken += n;
    }
    if (failed) {
        // A refused packet takes nothing: the part of it that reached the disk goes again, so
        // the file stays whole packets and the next append follows the last counted byte.
        if (taken > 0 && ftruncate(fd_, static_cast<off_t>(written_.load())) != 0) {
            written_.fetch_add(taken);  // kept, since it could not be taken back
        }
        if (!failureLogged_) quillo_cache::CacheLog(3, "Playback: Write recordcache file failed!");
        failureLogged_ = true;
        return kFailed;
    }
    written_.fetch_add(taken);
    if (written_.load() < limit_) return kOk;
    writerOpen_ = false;
    return kFull;
}

int CRecordCache::Read(char* buffer, int* len) {
    *len = 0;
    if (fd_ < 0) return kFailed;
    const int64_t written = written_.load();
    const int64_t read = read_.load();
    if (written == 0 || read >= written) {
        quillo_cache::CacheLog(1, "Playback: Data caching..");
        return kNothingNew;
    }
    const size_t want = static_cast<size_t>(std::min<int64_t>(kReadUnit, written - read));
    ssize_t n;
    do {
        n = pread(fd_, buffer, want, read);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return kFailed;
    read_.store(read + n);
    *len = static_cast<int>(n);
    // A count that reached the limit is final: the append that reached it closed the writer.
    return read + n >= limit_ && read + n >= written ? kUsedUp : kOk;
}
