#include "plugins/Ledra/LogQueryWorker.h"

#include "Business/IBusiness.h"

namespace ledra {

LogQueryWorker::~LogQueryWorker() {
    if (thread_.joinable()) thread_.join();
}

bool LogQueryWorker::Start(const LocalLogQuery& query) {
    if (running_ || business_ == nullptr) return false;
    if (thread_.joinable()) thread_.join();
    running_ = true;
    thread_ = std::thread([this, query] {
        QueryOutcome outcome = RunQuery(*business_, query);
        // Not running any more by the time the page hears of it, so it may query again.
        running_ = false;
        slot_.Deliver(std::move(outcome));
    });
    return true;
}

}  // namespace ledra
