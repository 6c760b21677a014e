#include "Tools/Dorsa/DatabaseBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // The close of a written file reports late write errors.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, static_cast<size_t>(size));
        if (written < 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool CopyThroughBuffer(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof(buffer));
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, buffer, got)) return false;
    }
}

// In the kernel, without passing the bytes through the process (a file system that shares
// blocks copies none); a kernel or file system that cannot takes the buffer from the start.
bool CopyContent(int from, int to) {
    bool copiedAny = false;
    for (;;) {
        const ssize_t copied =
            copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(1) << 30, 0);
        if (copied == 0) return true;
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copiedAny || (errno != EXDEV && errno != ENOSYS && errno != EINVAL &&
                          errno != EOPNOTSUPP)) {
            return false;
        }
        return CopyThroughBuffer(from, to);
    }
}

}  // namespace

DatabaseBackup::DatabaseBackup(std::string dbPath)
    : dbPath_(std::move(dbPath)), backupPath_(dbPath_ + ".bak") {}

bool DatabaseBackup::Take() {
    Fd from(open(dbPath_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (from.get() < 0 || fstat(from.get(), &info) != 0) return false;
    dbMode_ = info.st_mode & 07777;
    // A copy left by an earlier run is replaced; a link in its place is not followed.
    unlink(backupPath_.c_str());
    Fd to(open(backupPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.get() < 0) return false;
    // Not synced here: a run without failure only removes the copy, and Restore syncs it
    // before it takes the database's place.
    if (!CopyContent(from.get(), to.get()) || !to.Close()) {
        unlink(backupPath_.c_str());
        return false;
    }
    taken_ = true;
    return true;
}

bool DatabaseBackup::Restore() {
    if (!taken_) return false;
    Fd copy(open(backupPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (copy.get() < 0 || fsync(copy.get()) != 0) return false;
    if (std::rename(backupPath_.c_str(), dbPath_.c_str()) != 0) return false;
    taken_ = false;
    chmod(dbPath_.c_str(), dbMode_);
    return true;
}

void DatabaseBackup::Discard() {
    if (!taken_) return;
    unlink(backupPath_.c_str());
    taken_ = false;
}
