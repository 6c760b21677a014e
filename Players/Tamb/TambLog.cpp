#include "Players/Tamb/TambLog.h"

#include <memory>
#include <mutex>

#include "Platform/KvLogger/KvLogger.h"

namespace {

struct LoggerSlot {
    std::mutex lock;
    std::shared_ptr<KvLogger> logger;  // guarded by lock
};

// Never destroyed: a codec left running at exit may still log from its worker.
LoggerSlot& Slot() {
    static LoggerSlot* const slot = new LoggerSlot;
    return *slot;
}

}  // namespace

namespace tamb {

void ResetLogger() {
    KvLogger::Init("log4cxx.properties");
    auto logger = std::make_shared<KvLogger>("AudioCodecLib");
    LoggerSlot& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.logger = std::move(logger);
}

void Log(int level, const char* text) {
    std::shared_ptr<KvLogger> logger;
    {
        LoggerSlot& slot = Slot();
        std::lock_guard<std::mutex> guard(slot.lock);
        logger = slot.logger;
    }
    if (logger) logger->Log(level, text);
}

}  // namespace tamb
