#include "Channels/Quillo/QuilloLog.h"

#include <atomic>
#include <mutex>

#include "Platform/KvLogger/KvLogger.h"

namespace {
std::once_flag g_quilloLoggerOnce;
std::atomic<KvLogger*> g_quilloLogger{nullptr};
}  // namespace

void QuilloLogInit() {
    std::call_once(g_quilloLoggerOnce, [] {
        KvLogger::Init("log4cxx.properties");
        // Lives to the end of the process: channels log from any thread up to then.
        static KvLogger logger("Quillo");
        g_quilloLogger.store(&logger);
    });
}

void QuilloLog(int level, const char* text) {
    if (KvLogger* logger = g_quilloLogger.load()) logger->Log(level, text);
}
