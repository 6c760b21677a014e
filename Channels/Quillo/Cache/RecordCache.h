#pragma once
// One file of a playback channel's record cache: the receive thread appends to it while the
// cached player reads it back; the file leaves the disk with its last reference.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CRecordCache {
public:
    static constexpr int kReadUnit = 65536;

    static constexpr int kOk = 0;
    static constexpr int kFailed = -1;
    static constexpr int kFull = 1;        // Append: this append filled the file
    static constexpr int kUsedUp = 2;      // Read: the file is full and has been read to its end
    static constexpr int kNothingNew = 3;  // Read: the reader has caught up with the writer

    // The file takes appends until it holds `limit` bytes.
    explicit CRecordCache(int64_t limit) : limit_(limit) {}
    // Closes the file and deletes it from disk.
    ~CRecordCache();
    CRecordCache(const CRecordCache&) = delete;
    CRecordCache& operator=(const CRecordCache&) = delete;

    // Makes the file at `path` (GBK); false when a file of that name exists already (it is
    // another channel's) or it cannot be made.
    bool Create(const std::string& path);
    // kOk, kFull, or kFailed when the file is closed for writing or the disk refused the
    // bytes; a refused append leaves the file as it was before it.
    int Append(const char* data, int len);
    // Up to kReadUnit bytes into `buffer`, their count in `len`: kOk, kUsedUp (with the last
    // bytes), kNothingNew, or kFailed (length 0) when nothing could be read.
    int Read(char* buffer, int* len);

    int64_t Written() const { return written_.load(); }
    int64_t ReadCount() const { return read_.load(); }
    const std::string& Path() const { return path_; }

private:
    const int64_t limit_;
    std::string path_;    // GBK
    std::string fsPath_;  // as the file system spells it
    // One descriptor for both ends, without a buffer of its own, so that the reader sees
    // every byte the moment the writer counts it.
    int fd_ = -1;
    std::mutex appendLock_;            // one append at a time, with the close at the limit
    bool writerOpen_ = false;          // guarded by appendLock_
    bool failureLogged_ = false;       // guarded by appendLock_
    std::atomic<int64_t> written_{0};  // grows only; final once it reaches limit_
    std::atomic<int64_t> read_{0};     // written by the reader only
};
