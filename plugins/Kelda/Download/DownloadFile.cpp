#include "plugins/Kelda/Download/DownloadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/Win/Paths.h"

DownloadFile::DownloadFile(std::string fileName, int64_t bytesInFile, int64_t sizeBytes,
                           uint64_t tick)
    : file_name_(std::move(fileName)),
      size_bytes_(sizeBytes),
      bytes_in_file_(bytesInFile),
      sample_tick_(tick),
      last_write_tick_(tick) {}

DownloadFile::~DownloadFile() { Close(); }

// Appending: a continued download grows its own file, and nothing already there is lost.
bool DownloadFile::Open() {
    if (fd_ >= 0) return true;
    std::string utf8;
    if (!kvwin::AnsiFileSystemPath(file_name_.c_str(), utf8)) return false;
    fd_ = ::open(utf8.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

bool DownloadFile::StillLinked() const {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 && info.st_nlink > 0;
}

bool DownloadFile::Write(const char* data, int length, uint64_t tick) {
    if (failed_ || !Open()) {
        failed_ = true;
        return false;
    }
    const char* next = data;
    std::size_t left = static_cast<std::size_t>(length);
    while (left > 0) {
        const ssize_t written = ::write(fd_, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // What part of the block went in stays: the next start goes on after it.
            failed_ = true;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
        bytes_in_file_ += written;
        bytes_since_sample_ += written;
    }
    last_write_tick_ = tick;
    // Writing on into a removed file would report a download that is nowhere.
    if (!StillLinked()) failed_ = true;
    return !failed_;
}

bool DownloadFile::Finish() {
    if (failed_ || fd_ < 0) return false;
    struct stat info {};
    // Some file systems report a full disk only when the data reaches it.
    if (::fdatasync(fd_) != 0 || ::fstat(fd_, &info) != 0 || info.st_nlink == 0 ||
        static_cast<int64_t>(info.st_size) != bytes_in_file_) {
        failed_ = true;
        return false;
    }
    return true;
}

DownloadSample DownloadFile::Sample(intptr_t writer) {
    DownloadSample sample;
    sample.writer = writer;
    const uint64_t elapsed = (last_write_tick_ - sample_tick_) / 1000;
    if (elapsed != 0) {
        sample.speed = static_cast<uint64_t>(bytes_since_sample_) / elapsed;
        sample_tick_ = last_write_tick_;
        bytes_since_sample_ = 0;
    }
    if (sample.speed != 0 && size_bytes_ > 0 && bytes_in_file_ <= size_bytes_) {
        sample.remaining = static_cast<uint64_t>(size_bytes_ - bytes_in_file_) / sample.speed;
        sample.progress = static_cast<double>(bytes_in_file_) * 100.0 / size_bytes_;
    }
    return sample;
}

void DownloadFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
