/*
 * Keeps a playback's data on disk as a queue of files: Write appends to the back file and starts
 * another when it is full, Read takes from the front file and drops it once it is used up.
 * SetFolder has to succeed before AddFile, and AddFile before the first Write. listLock_ guards
 * the list alone; the file work runs outside it on shared references, so reader and writer do not
 * hold each other up. The two totals cover the listed files, and their difference is the backlog.
 */
#include "Channels/Quillo/Cache/RecordCacheList.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "Channels/Quillo/Cache/CacheLog.h"
#include "Channels/Quillo/Cache/RecordCache.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

namespace {

// The file name's buffer; a folder too deep for it is refused rather than cut.
constexpr size_t kPathBuffer = 260;
// Names taken by another channel of the camera move on by a millisecond, this often.
constexpr int kNameAttempts = 1000;

// Written out as ASCII ranges so that neither the locale nor a negative char can change the
// answer.
bool IsPlainChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

CRecordCacheList::CRecordCacheList(int64_t fileLimit) : fileLimit_(fileLimit) {}

CRecordCacheList::~CRecordCacheList() {
    // The files go first, since rmdir refuses a folder that still holds any.
    Clear();
    std::string fsFolder;
    if (!folder_.empty() && kvwin::AnsiFileSystemPath(folder_.c_str(), fsFolder)) {
        rmdir(fsFolder.c_str());  // only when empty: other channels of the camera keep theirs
    }
}

bool CRecordCacheList::IsPlainCameraId(const char* cameraId) {
    if (cameraId == nullptr) return false;
    const size_t length = std::strlen(cameraId);
    if (length == 0 || length > kMaxCameraId) return false;
    for (size_t i = 0; i < length; ++i) {
        if (!IsPlainChar(cameraId[i])) return false;
    }
    return true;
}

// On a refusal folder_ keeps its value; while it is empty AddFile fails, so nothing is written to
// an unintended place.
int CRecordCacheList::SetFolder(const char* cameraId) {
    if (!IsPlainCameraId(cameraId)) return 0;
    std::string base;
    if (!kvwin::Utf8ToAnsi(kvwin::GetUserCacheFolder(), base) || base.empty()) return 0;
    folder_ = base + "/RecordCache/" + cameraId;
    return 1;
}

bool CRecordCacheList::NextFileName(int attempt, std::string* path) const {
    using namespace std::chrono;
    // The attempt is added to the time before it is split, so the carry comes out right: at
    // 14:03:07.999 attempt 0 gives "_140307999.ps" and attempt 1, in the same millisecond,
    // "_140308000.ps".
    const auto now = system_clock::now() + milliseconds(attempt);
    const std::time_t seconds = system_clock::to_time_t(now);
    const int ms =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[kPathBuffer];
    const int n = std::snprintf(name, sizeof(name), "%s/%04d%02d%02d_%02d%02d%02d%03d.ps",
                                folder_.c_str(), local.tm_year + 1900, local.tm_mon + 1,
                                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
    // snprintf returns the length the whole name needs, so a value of 260 or more means that it
    // was cut.
    if (n < 0 || static_cast<size_t>(n) >= sizeof(name)) return false;
    *path = name;
    return true;
}

int CRecordCacheList::AddFile() {
    if (folder_.empty()) return kFailed;
    auto file = std::make_shared<CRecordCache>(fileLimit_);
    std::string path;
    bool created = false;
    for (int attempt = 0; attempt < kNameAttempts && !created; ++attempt) {
        if (!NextFileName(attempt, &path)) return kFailed;
        // The folder is the same for every attempt, so it is made only once.
        if (attempt == 0 && !MakeSureDirectoryPathExists(path.c_str())) return kFailed;
        created = file->Create(path);
    }
    if (!created) return kFailed;
    // Locked only now: the file is made on disk without holding up a reader, and is listed once it
    // can take data.
    std::unique_lock<std::shared_mutex> guard(listLock_);
    files_.push_back(std::move(file));
    return kOk;
}

// Returns a reference of its own, so the file stays open for the caller even if it leaves the list
// meanwhile. With a single file, Front and Back give the same one.
std::shared_ptr<CRecordCache> CRecordCacheList::Front() const {
    std::shared_lock<std::shared_mutex> guard(listLock_);
    return files_.empty() ? nullptr : files_.front();
}

std::shared_ptr<CRecordCache> CRecordCacheList::Back() const {
    std::shared_lock<std::shared_mutex> guard(listLock_);
    return files_.empty() ? nullptr : files_.back();
}

size_t CRecordCacheList::FileCount() const {
    std::shared_lock<std::shared_mutex> guard(listLock_);
    return files_.size();
}

// For one writer at a time: the growth is measured around the append, and a second writer's bytes
// would be counted twice. It is measured rather than taken from `len` because a refused append may
// leave bytes that could not be cut off again.
int CRecordCacheList::Write(const char* data, int len) {
    const std::shared_ptr<CRecordCache> file = Back();
    if (!file) return kFailed;
    const int64_t before = file->Written();
    const int result = file->Append(data, len);
    writtenTotal_.fetch_add(file->Written() - before);
    // The block that fills a file is stored whole, so the result is 0 whatever AddFile answers. A
    // reader that uses up the file before the next one is listed gets -14 for that moment.
    if (result == CRecordCache::kFull) AddFile();
    return result == CRecordCache::kFailed ? kFailed : kOk;
}

int CRecordCacheList::Read(char* buffer, int* len) {
    *len = 0;
    const std::shared_ptr<CRecordCache> file = Front();
    if (!file) {
        quillo_cache::CacheLog(1, "Playback: RecordCachList is empty!");
        return kEmpty;
    }
    const int result = file->Read(buffer, len);
    if (result == CRecordCache::kNothingNew) return kNothingNew;
    if (result == CRecordCache::kUsedUp) {
        size_t before;
        size_t after;
        {
            std::unique_lock<std::shared_mutex> guard(listLock_);
            before = files_.size();
            // Compared first, because Clear may have emptied the list during the read.
            if (!files_.empty() && files_.front() == file) files_.pop_front();
            after = files_.size();
        }
        char text[96];
        std::snprintf(text, sizeof(text), "Playback: Read the end of cache file %d,%d",
                      static_cast<int>(before), static_cast<int>(after));
        quillo_cache::CacheLog(1, text);
        // The file's bytes leave both totals; what was read of it before this read is in
        // readTotal already, so the backlog stays what it was.
        writtenTotal_.fetch_sub(file->Written());
        // With a limit of 100000 bytes, a full file is read as 65536 and then 34464. The second
        // read takes 100000 off the written total and 100000 - 34464 = 65536 off the read total,
        // so both return to 0.
        readTotal_.fetch_sub(file->Written() - *len);
        return kOk;
    }
    readTotal_.fetch_add(*len);
    return kOk;
}

// A Read or Write under way holds its own reference, so its file is closed and deleted only when
// that call lets go.
void CRecordCacheList::Clear() {
    std::list<std::shared_ptr<CRecordCache>> files;
    {
        std::unique_lock<std::shared_mutex> guard(listLock_);
        files.swap(files_);
        writtenTotal_.store(0);
        readTotal_.store(0);
    }
    // Each file deletes itself as its last reference goes, outside the lock.
}
