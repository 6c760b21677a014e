/*
 * Keeps one process-wide logger behind a mutex and sends formatted texts to the debugger. Init
 * makes the logger; Write drops texts that come before that. DebugText uses neither the lock nor
 * the logger.
 */
#include "Signalling/Session/SokelLog.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "Platform/KvLogger/KvLogger.h"
#include "Platform/Win/DebugOutput.h"

namespace SOKEL_LIB {
namespace {

// Held by Init and Write around each use of Holder(), so two threads in Init cannot both make a
// logger, and calls to Log run one at a time.
std::mutex& HolderLock() {
    static std::mutex lock;
    return lock;
}

// Made once and kept to the end of the process.
KvLogger*& Holder() {
    static KvLogger* logger = nullptr;
    return logger;
}

constexpr int kDebugTextSize = 1024;

}  // namespace

namespace SokelLog {

void Init() {
    std::lock_guard<std::mutex> guard(HolderLock());
    if (Holder() != nullptr) return;
    KvLogger::Init("log4cxx.properties");
    Holder() = new KvLogger("Sokel");
}

void Write(int level, const char* text) {
    if (text == nullptr) return;
    std::lock_guard<std::mutex> guard(HolderLock());
    if (Holder() != nullptr) Holder()->Log(level, text);
}

}  // namespace SokelLog

void DebugText(const char* format, ...) {
    char text[kDebugTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputDebugStringA(text);
}

}  // namespace SOKEL_LIB
