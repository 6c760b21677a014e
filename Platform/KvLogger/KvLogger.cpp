#include "Platform/KvLogger/KvLogger.h"

#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/propertyconfigurator.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

struct KvLogger::Impl {
    log4cxx::LoggerPtr logger;
};

namespace {

std::mutex& ConfigureLock() {
    static std::mutex lock;
    return lock;
}

// Without this, log4cxx would configure itself from files in the working directory.
void MarkConfigured() {
    log4cxx::LogManager::getLoggerRepository()->setConfigured(true);
}

}  // namespace

int KvLogger::Init(const char* configFile) {
    std::lock_guard<std::mutex> guard(ConfigureLock());
    const std::string path = kvwin::ProgramRelative(configFile ? configFile : "log4cxx.properties");
    // Each module of the client initialises the logger: reading the same file again would
    // close and remake the appenders other threads are writing through.
    static std::string configuredFrom;
    if (path == configuredFrom) return 0;
    if (access(path.c_str(), R_OK) == 0) {
        configuredFrom = path;
        log4cxx::PropertyConfigurator::configure(log4cxx::File(path));
    } else if (!log4cxx::LogManager::getLoggerRepository()->isConfigured()) {
        // No configuration: nothing is logged, and log4cxx has nothing to warn about.
        log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getOff());
    }
    MarkConfigured();
    return 0;
}

KvLogger::KvLogger(const char* name) : impl_(new Impl) {
    {
        std::lock_guard<std::mutex> guard(ConfigureLock());
        if (!log4cxx::LogManager::getLoggerRepository()->isConfigured()) {
            log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getOff());
            MarkConfigured();
        }
    }
    impl_->logger = log4cxx::Logger::getLogger(name ? name : "");
}

KvLogger::~KvLogger() = default;

void KvLogger::Log(int level, const char* text) {
    if (text == nullptr) return;
    log4cxx::LevelPtr l;
    switch (level) {
        case 1: l = log4cxx::Level::getDebug(); break;
        case 2: l = log4cxx::Level::getInfo(); break;
        case 3: l = log4cxx::Level::getWarn(); break;
        case 4: l = log4cxx::Level::getError(); break;
        default: return;
    }
    if (!impl_->logger->isEnabledFor(l)) return;
    // log4cxx reads narrow texts in the process locale; a wide text reaches it unchanged.
    std::wstring wide;
    if (!kvwin::AnsiToWide(text, wide)) {
        std::string repaired;  // invalid bytes become '?'
        kvwin::Utf8ToAnsi(kvwin::AnsiToUtf8Lossy(text), repaired);
        kvwin::AnsiToWide(repaired, wide);
    }
    impl_->logger->log(l, wide);
}
