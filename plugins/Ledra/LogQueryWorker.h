#pragma once
// The local log page's query worker: one query at a time on a thread of its own, its outcome
// handed to the page through the slot.
#include <atomic>
#include <thread>

#include "plugins/Ledra/LogQuery.h"

namespace ledra {

class LogQueryWorker {
public:
    explicit LogQueryWorker(IBusiness* business) : business_(business) {}
    ~LogQueryWorker();
    LogQueryWorker(const LogQueryWorker&) = delete;
    LogQueryWorker& operator=(const LogQueryWorker&) = delete;

    OutcomeSlot& Slot() { return slot_; }
    bool IsRunning() const { return running_; }
    // False while a query runs.
    bool Start(const LocalLogQuery& query);

private:
    IBusiness* business_;
    OutcomeSlot slot_;
    std::atomic<bool> running_{false};
    std::thread thread_;  // started and joined by the GUI thread
};

}  // namespace ledra
