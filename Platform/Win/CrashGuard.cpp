/*
 * Records fatal signals, std::terminate and failed allocations in files below one folder.
 * Configure checks and stores the folder, Install copies it into fixed storage and registers the
 * handlers, Restore puts the former ones back, and Release then clears the settings. The signal
 * and terminate handlers build their text in stack buffers, write a dump and a log line, and leave
 * through _exit; the new handler only logs and throws. They read the namespace's globals without a
 * lock, so Install fills these before it registers anything.
 */
#include "Platform/Win/CrashGuard.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>

#include "Platform/Win/Paths.h"

namespace kvwin {
namespace crashguard {

// What the handlers read: fixed storage, written before they are installed.
char dumpFolder[1024];
long utcOffsetSeconds = 0;  // the local time's offset, taken at install
// The time of day at which this source was compiled, which marks the build in dumps and logs.
constexpr char kBuildTime[] = __TIME__;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
struct sigaction previousActions[kSignalCount];
std::terminate_handler previousTerminate = nullptr;
std::new_handler previousNew = nullptr;
stack_t previousStack;
char* alternateStack = nullptr;
constexpr size_t kAlternateStackBytes = 64 * 1024;

const char* Description(int signal) {
    switch (signal) {
        case SIGILL: return " Illegal instruction";
        case SIGFPE: return " Floating-point error";
        case SIGSEGV: return " Illegal storage access";
        case SIGBUS: return " Bus error";
        case SIGABRT: return " Abort()/terminate()";
        default: return "";
    }
}

// Async-signal-safe text building into a fixed buffer.
struct Text {
    // The text stays null-terminated after an Add, and size leaves the terminator out. What does
    // not fit is cut off silently.
    char data[1200];
    size_t size = 0;
    void Add(const char* s) {
        while (*s != '\0' && size + 1 < sizeof(data))
            data[size++] = *s++;
        data[size] = '\0';
    }
    void AddNumber(long value, int width) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        // Negating as unsigned keeps the most negative long from overflowing.
        unsigned long v = negative ? 0UL - static_cast<unsigned long>(value)
                                   : static_cast<unsigned long>(value);
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0 && n < 22);
        // Digits are stored lowest first, so zeros added at the end come out in front: 7 with
        // width 2 becomes "07". The width must stay within the 24 places of digits.
        while (n < width)
            digits[n++] = '0';
        if (negative)
            Add("-");
        char one[2] = {0, 0};
        while (n > 0) {
            one[0] = digits[--n];
            Add(one);
        }
    }
};

// Civil date of a day count since 1970-01-01 (H. Hinnant's algorithm; no library call).
void CivilFromDays(long z, long* year, int* month, int* day) {
    // Moves the start to 1 March of year 0, so that a leap day is the last day of its year. Day 0
    // becomes 719468: era 4, doe 135080, yoe 369, doy 306 and mp 10, which gives day 1, month 1
    // and year 369 + 1600 + 1 = 1970.
    z += 719468;
    // Division truncates toward zero; the shift by 146096 makes it round down for negative counts.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = yoe + era * 400 + (*month <= 2 ? 1 : 0);
}

// "YYYYMMDDhhmmss" of the local time now.
void AddStamp(Text& text) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // The stored offset stands in for localtime_r, which must not be called in a signal handler.
    const long local = static_cast<long>(now.tv_sec) + utcOffsetSeconds;
    long days = local / 86400;
    long seconds = local % 86400;
    // Before 1970 the remainder is negative: -1 gives day 0 and second -1, corrected to day -1 and
    // second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    long year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, &year, &month, &day);
    text.AddNumber(year, 4);
    text.AddNumber(month, 2);
    text.AddNumber(day, 2);
    text.AddNumber(seconds / 3600, 2);
    text.AddNumber(seconds / 60 % 60, 2);
    text.AddNumber(seconds % 60, 2);
}

int OpenInFolder(const char* name, bool append) {
    Text path;
    path.Add(dumpFolder);
    path.Add("/");
    path.Add(name);
    // O_NOFOLLOW makes the open fail when the file name is a link. Logs grow by appending, while a
    // second dump within the same second replaces the first, as both have the same name.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    return open(path.data, flags, 0600);
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // A signal may interrupt the write before anything went out, and a write may also take
        // only part of the data; both go round again. Any other error ends it quietly, since a
        // dying process has nobody to tell.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void AppendLog(const char* name, const Text& text) {
    const int fd = OpenInFolder(name, true);
    if (fd < 0)
        return;
    WriteAll(fd, text.data, text.size);
    close(fd);
}

// The dump: what happened, then the backtrace of the failing thread.
void WriteDump(const char* what) {
    Text name;
    AddStamp(name);
    name.Add(".dmp");
    const int fd = OpenInFolder(name.data, false);
    if (fd < 0)
        return;
    Text head;
    head.Add(what);
    head.Add("\nBuild:");
    head.Add(kBuildTime);
    head.Add("\nBacktrace:\n");
    WriteAll(fd, head.data, head.size);
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would allocate its result, and the heap
    // may be what is broken.
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void OnSignal(int signal) {
    Text what;
    what.Add("Signal ");
    what.AddNumber(signal, 1);
    what.Add(Description(signal));
    WriteDump(what.data);
    Text line;
    line.Add("\nUnexpected:");
    line.Add(kBuildTime);
    line.Add(Description(signal));
    line.Add("\n");
    AppendLog("signal.log", line);
    // _exit skips exit handlers and static destructors, which could hang or fault again in a
    // damaged process. The status is 1 here and 255 after std::terminate.
    _exit(1);
}

void OnTerminate() {
    WriteDump("TerminateHandler");
    Text line;
    line.Add("\nTerminateHandler:");
    line.Add(kBuildTime);
    line.Add("\n");
    AppendLog("TerminateHandler.log", line);
    // A terminate handler must not return. Leaving here also avoids abort(), whose SIGABRT would
    // cause a second dump.
    _exit(255);
}

void OnNewFailed() {
    // The requested size is not known to a C++ new handler.
    Text line;
    line.Add("\nNew Failed:");
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    const time_t seconds = now.tv_sec;
    // This handler runs as an ordinary call inside operator new, not in a signal, so localtime_r
    // may be used.
    localtime_r(&seconds, &local);
    line.AddNumber(local.tm_year + 1900, 4);
    line.Add("-");
    line.AddNumber(local.tm_mon + 1, 2);
    line.Add("-");
    // The day and the time are not padded: day 5 at 09:07:03 is written as "5,9:7:3".
    line.AddNumber(local.tm_mday, 1);
    line.Add(",");
    line.AddNumber(local.tm_hour, 1);
    line.Add(":");
    line.AddNumber(local.tm_min, 1);
    line.Add(":");
    line.AddNumber(local.tm_sec, 1);
    line.Add("\n");
    AppendLog("new.log", line);
    // The allocation fails to its caller; the handler stays for the next failure.
    throw std::bad_alloc();
}

}  // namespace crashguard

CrashGuard& CrashGuard::Instance() {
    static CrashGuard guard;
    return guard;
}

bool CrashGuard::Configure(const std::string& dumpFolder) {
    // The 64 bytes held back leave room for the slash, the file name and the terminator. The
    // longest accepted path has 959 characters, so the copy in Install never cuts it.
    if (dumpFolder.empty() || dumpFolder[0] != '/' ||
        dumpFolder.size() >= sizeof(crashguard::dumpFolder) - 64)
        return false;
    // Parent folders get the usual 0755 and only the last one is private. The results of both
    // calls are ignored because the lstat below decides.
    MakeDirectories(dumpFolder.substr(0, dumpFolder.find_last_of('/')));
    mkdir(dumpFolder.c_str(), 0700);
    struct stat st {};
    if (lstat(dumpFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // Tightens a folder that was already there, whose mode mkdir leaves alone.
    chmod(dumpFolder.c_str(), 0700);
    // Handlers already installed keep their own copy of the path; a new folder reaches them only
    // through Restore and another Install.
    folder_ = dumpFolder;
    return true;
}

int CrashGuard::Install() {
    using namespace crashguard;
    if (folder_.empty())
        return -1;
    if (installed_)
        return 0;
    std::strncpy(dumpFolder, folder_.c_str(), sizeof(dumpFolder) - 1);
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    utcOffsetSeconds = local.tm_gmtoff;
    // The first backtrace loads its unwinder; later ones, in a handler, then allocate nothing.
    void* frames[4];
    backtrace(frames, 4);

    // Allocated once and never freed, so a later Install uses the same memory again.
    if (alternateStack == nullptr)
        alternateStack = new char[kAlternateStackBytes];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = kAlternateStackBytes;
    // An alternate stack belongs to the calling thread, so Install and Restore should run on the
    // same one.
    if (sigaltstack(&stack, &previousStack) != 0)
        return -1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // SA_ONSTACK lets the handler run even when the normal stack has overflowed. SA_RESETHAND
    // restores the default action first, so a second fault of the same kind inside the handler
    // ends the process instead of entering it again.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], &action, &previousActions[i]) != 0)
            return -1;
    }
    previousNew = std::set_new_handler(OnNewFailed);
    previousTerminate = std::set_terminate(OnTerminate);
    installed_ = true;
    return 0;
}

void CrashGuard::Restore() {
    using namespace crashguard;
    if (!installed_)
        return;
    std::set_terminate(previousTerminate);
    std::set_new_handler(previousNew);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &previousActions[i], nullptr);
    // The alternate stack goes last, once the handlers that run on it are gone.
    sigaltstack(&previousStack, nullptr);
    installed_ = false;
}

void CrashGuard::Release() {
    // Does nothing while the handlers are installed, because they still read the folder.
    if (installed_)
        return;
    folder_.clear();
    crashguard::dumpFolder[0] = '\0';
}

}  // namespace kvwin
