#pragma once
// The crash handlers: when the program dies of a fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) or std::terminate, it leaves a dump file "YYYYMMDDhhmmss.dmp" (local time)
// with a backtrace in its dump folder and a line in "signal.log" or "TerminateHandler.log";
// a failed allocation appends to "new.log" and throws std::bad_alloc. The dump holds no memory
// image (it would hold the password). The handlers run on an alternate stack and write with
// open/write/_exit only.
#include <string>

namespace kvwin {

class CrashGuard {
public:
    static CrashGuard& Instance();

    // The dump folder must be an absolute path; it is made (mode 0700) when missing and must
    // be a folder the user owns, not a link. False when it cannot be used.
    bool Configure(const std::string& dumpFolder);
    const std::string& DumpFolder() const { return folder_; }
    // 0, or -1 when not configured or a handler could not be installed.
    int Install();
    // Puts the previous handlers back.
    void Restore();
    // Forgets the settings; the handlers must have been restored.
    void Release();

private:
    CrashGuard() = default;
    std::string folder_;
    bool installed_ = false;
};

}  // namespace kvwin
