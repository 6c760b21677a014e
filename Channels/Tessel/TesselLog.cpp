#include "Channels/Tessel/TesselLog.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "Platform/KvLogger/KvLogger.h"

namespace {
std::once_flag g_loggerOnce;
std::atomic<KvLogger*> g_logger{nullptr};
}  // namespace

void TesselLogInit() {
    std::call_once(g_loggerOnce, [] {
        KvLogger::Init("log4cxx.properties");
        // Lives to the end of the process: log texts may come from any thread up to then.
        static KvLogger logger("Tessel");
        g_logger.store(&logger);
    });
}

void TesselLog(int level, const char* text) {
    if (KvLogger* logger = g_logger.load()) logger->Log(level, text);
}
