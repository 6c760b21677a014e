/*
 * Formats printf-style GBK messages, converts them to UTF-8 and appends them to a file that is
 * rotated through four names once it grows past a size limit. Open and Close write the greeting
 * and farewell through the same Write path as other lines. One mutex guards the descriptor and the
 * paths, while formatting and conversion run outside it. A descriptor of -1 means closed, and
 * lines written then are dropped.
 */
#include "Transport/Birra/ScopeTraceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

namespace {

constexpr const char* kSuffixes[4] = {".txt", "1.txt", "2.txt", "3.txt"};

// Cuts GBK text to at most `limit` bytes without splitting a double-byte character.
std::string CutGbk(const char* text, size_t limit) {
    size_t end = 0;
    for (size_t i = 0; text[i] != '\0';) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A lead byte just before the terminator counts as one byte, so the scan cannot step over
        // the end of the text.
        const size_t width = (lead >= 0x81 && lead <= 0xFE && text[i + 1] != '\0') ? 2 : 1;
        // With limit 1017, a double-byte character starting at offset 1016 would end at 1018, so
        // the cut falls at 1016.
        if (i + width > limit) break;
        i += width;
        end = i;
    }
    return std::string(text, end);
}

int OpenFile(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    // A short write is continued where it stopped; an error drops the rest of the line.
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

ScopeTraceLog::~ScopeTraceLog() {
    std::lock_guard<std::mutex> guard(lock_);
    if (fd_ >= 0) close(fd_);
}

std::string ScopeTraceLog::DefaultFolder() {
    // Traces are the user's, as the client's log is: in the log folder of the state folder,
    // never in the program folder, which every user shares.
    const std::string state = kvwin::GetUserStateFolder();
    if (!state.empty()) {
        const std::string log = state + "/log";
        if (mkdir(log.c_str(), 0700) == 0 || errno == EEXIST) return log;
    }
    return kvwin::GetProgramFolder();
}

int ScopeTraceLog::Open(const char* baseName) { return Open(baseName, DefaultFolder()); }

int ScopeTraceLog::Open(const char* baseName, const std::string& folder) {
    // Called before taking lock_, because Close locks it too and the mutex is not recursive. The
    // Write below stays outside the guarded block for the same reason.
    Close();
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (int i = 0; i < 4; ++i) paths_[i] = folder + "/" + baseName + kSuffixes[i];
        fd_ = OpenFile(paths_[0]);
        if (fd_ < 0) return -1;
    }
    Write("Hello！");
    return 0;
}

void ScopeTraceLog::Close() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (fd_ < 0) return;
    }
    Write("Bye！");
    std::lock_guard<std::mutex> guard(lock_);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::string ScopeTraceLog::GetPath(int index) const {
    std::lock_guard<std::mutex> guard(lock_);
    return index >= 0 && index < 4 ? paths_[index] : std::string();
}

void ScopeTraceLog::Write(const char* format, ...) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (fd_ < 0) return;
    }
    va_list args;
    va_start(args, format);
    // A va_list can be walked only once, so the measuring pass uses a copy and the formatting pass
    // the original.
    va_list copy;
    va_copy(copy, args);
    const int needed = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0) vsnprintf(&message[0], message.size() + 1, format, args);
    va_end(args);
    WriteLine(message);
}

void ScopeTraceLog::WriteLine(const std::string& message) {
    const std::string cut = CutGbk(message.c_str(), kMaxMessage);
    std::string utf8;
    if (!kvwin::AnsiToUtf8(cut, utf8)) utf8 = kvwin::AnsiToUtf8Lossy(cut);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char prefix[48];
    std::snprintf(prefix, sizeof(prefix), "%u %02u:%02u:%02u: ",
                  static_cast<unsigned>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 +
                                        local.tm_mday),
                  static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                  static_cast<unsigned>(local.tm_sec));

    std::lock_guard<std::mutex> guard(lock_);
    // Tested again because another thread may have closed the log since Write looked.
    if (fd_ < 0) return;
    WriteAll(fd_, prefix + utf8 + "\r\n");
    struct stat st;
    // The size is checked after the write, so a file can pass the limit by its last line.
    if (fstat(fd_, &st) == 0 && st.st_size > kSizeLimit) Rotate();
}

// Works from the oldest name to the newest, since the reverse order would overwrite files not yet
// moved. Renames of files that do not exist yet simply fail. If the new file cannot be opened, fd_
// is negative and later lines are dropped.
void ScopeTraceLog::Rotate() {
    close(fd_);
    unlink(paths_[3].c_str());
    rename(paths_[2].c_str(), paths_[3].c_str());
    rename(paths_[1].c_str(), paths_[2].c_str());
    rename(paths_[0].c_str(), paths_[1].c_str());
    fd_ = OpenFile(paths_[0]);
}
