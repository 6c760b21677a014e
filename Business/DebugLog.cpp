#include "Business/DebugLog.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/KvLogger/KvLogger.h"

namespace {

std::mutex g_lock;
std::vector<std::unique_ptr<KvLogger>> g_loggers;  // guarded by g_lock; the last one writes

}  // namespace

void InitDebugLog() {
    KvLogger::Init("log4cxx.properties");
    auto logger = std::make_unique<KvLogger>("Tavrin");
    std::lock_guard<std::mutex> guard(g_lock);
    g_loggers.push_back(std::move(logger));
}

void WriteDebugLogV(int level, const char* format, va_list values) {
    if (level < 1 || level > 4 || !format) return;
    char text[kDebugLogBufferSize] = {};
    std::vsnprintf(text, sizeof text, format, values);
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_loggers.empty()) g_loggers.back()->Log(level, text);
}
