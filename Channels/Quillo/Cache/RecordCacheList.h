#pragma once
// A playback channel's record cache: a chain of files in the camera's folder below the
// user's cache folder, written at the back, read at the front, each deleted once read.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <shared_mutex>
#include <string>

class CRecordCache;

class CRecordCacheList {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = -1;
    static constexpr int kNothingNew = 3;
    static constexpr int kEmpty = -14;
    // Camera ids that name a folder: letters and digits only, so that none leaves the cache.
    static constexpr size_t kMaxCameraId = 32;

    // A file takes writes until it holds this much; then the next file starts.
    static constexpr int64_t kFileLimit = 209715200;

    explicit CRecordCacheList(int64_t fileLimit = kFileLimit);
    // Deletes the files of this cache, then its folder when nothing else is in it.
    ~CRecordCacheList();
    CRecordCacheList(const CRecordCacheList&) = delete;
    CRecordCacheList& operator=(const CRecordCacheList&) = delete;

    static bool IsPlainCameraId(const char* cameraId);

    // The folder "<user cache folder>/RecordCache/<camera id>" (GBK): 1, or 0 when the user's
    // cache folder cannot be had or the camera id is not plain. Nothing is made yet.
    int SetFolder(const char* cameraId);
    // Starts the next file, named after the local time: 0, or -1 (nothing is left behind).
    int AddFile();
    // Appends to the back file, starting the next one when it is full: 0; -1 without a file
    // or when the disk did not take every byte (then it took none).
    int Write(const char* data, int len);
    // Up to 64 KiB from the front file: 0 (a length of 0 when the read failed), 3 when
    // nothing new has been written, or -14 without files.
    int Read(char* buffer, int* len);
    void Clear();

    // Bytes written and not yet read.
    int64_t Backlog() const { return writtenTotal_.load() - readTotal_.load(); }
    int64_t WrittenTotal() const { return writtenTotal_.load(); }
    int64_t ReadTotal() const { return readTotal_.load(); }
    const std::string& Folder() const { return folder_; }
    size_t FileCount() const;

private:
    std::shared_ptr<CRecordCache> Front() const;
    std::shared_ptr<CRecordCache> Back() const;
    bool NextFileName(int attempt, std::string* path) const;

    const int64_t fileLimit_;
    mutable std::shared_mutex listLock_;
    std::list<std::shared_ptr<CRecordCache>> files_;  // guarded by listLock_; oldest first
    std::string folder_;                              // set before any file is made
    std::atomic<int64_t> writtenTotal_{0};            // over the files still listed
    std::atomic<int64_t> readTotal_{0};
};
