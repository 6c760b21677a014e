#include "Transport/Flumen/AvTransLog.h"

#include <atomic>
#include <mutex>

#include "Platform/KvLogger/KvLogger.h"
#include "Transport/Birra/ScopeTraceLog.h"

namespace {

std::once_flag g_loggerOnce;
std::atomic<KvLogger*> g_logger{nullptr};

ScopeTraceLog& Trace() {
    static ScopeTraceLog log;
    return log;
}

}  // namespace

void OpenAvTransLogs() {
    Trace().Open("ScopeTrace");
    std::call_once(g_loggerOnce, [] {
        KvLogger::Init("log4cxx.properties");
        // Lives as long as the process: notifications may log until the last thread ends.
        g_logger = new KvLogger("AvTransLayer");
    });
}

void CloseAvTransTrace() { Trace().Close(); }

void AvTransLog(int level, const char* text) {
    if (KvLogger* logger = g_logger.load()) logger->Log(level, text);
}
