#pragma once
// A small rotating text log of a library, written without the logging library: four files
// <base>.txt, <base>1.txt … <base>3.txt in a writable log folder, each line
// "<yyyymmdd> hh:mm:ss: <message>" with CR LF, in UTF-8.
#include <mutex>
#include <string>

class ScopeTraceLog {
public:
    static constexpr long kSizeLimit = 1048576;
    static constexpr size_t kMaxMessage = 1017;

    ScopeTraceLog() = default;
    ~ScopeTraceLog();
    ScopeTraceLog(const ScopeTraceLog&) = delete;
    ScopeTraceLog& operator=(const ScopeTraceLog&) = delete;

    // Opens <base>.txt in DefaultFolder() and writes "Hello！"; 0, or -1 when no file could
    // be opened (later lines are then dropped). An open log is closed first.
    int Open(const char* baseName);
    int Open(const char* baseName, const std::string& folder);
    // The message is GBK text, cut to 1017 bytes.
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes "Bye！" and closes; nothing when not open.
    void Close();

    // "log" in the user's state folder (kvwin's), made private to the user when missing; the
    // program folder only when the user has no state folder at all.
    static std::string DefaultFolder();
    // 0 is <base>.txt, 1 to 3 the older ones; empty before the first Open.
    std::string GetPath(int index) const;

private:
    void WriteLine(const std::string& message);
    void Rotate();  // under lock_

    mutable std::mutex lock_;
    int fd_ = -1;           // guarded by lock_
    std::string paths_[4];  // guarded by lock_
};
