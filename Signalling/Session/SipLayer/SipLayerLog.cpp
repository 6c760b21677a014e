#include "Signalling/Session/SipLayer/SipLayerLog.h"

#include <memory>
#include <mutex>

#include "Platform/KvLogger/KvLogger.h"

namespace SipLayerLog {
namespace {

struct Holder {
    std::mutex lock;
    std::unique_ptr<KvLogger> logger;  // guarded by lock
};

Holder& Instance() {
    static Holder* holder = new Holder;  // never destroyed: threads may log at exit
    return *holder;
}

}  // namespace

void Open() {
    Holder& h = Instance();
    std::lock_guard<std::mutex> guard(h.lock);
    if (!h.logger) h.logger = std::make_unique<KvLogger>("SipLayer");
}

void Write(int level, const std::string& text) {
    Holder& h = Instance();
    std::lock_guard<std::mutex> guard(h.lock);
    if (h.logger) h.logger->Log(level, text.c_str());
}

}  // namespace SipLayerLog
