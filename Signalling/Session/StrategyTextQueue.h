#pragma once
// The texts waiting for one strategy collector of a session, and whether that collector runs.
// A handler queues a text and, when no collector runs, starts one under the same lock; the
// collector gives up its run under that lock too, and only when nothing is queued. So a text
// that arrives while a collector ends is never left without one.
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Signalling/Session/SyncEvent.h"

namespace SOKEL_LIB {

class StrategyTextQueue {
public:
    using Clock = std::chrono::steady_clock;

    StrategyTextQueue() = default;
    StrategyTextQueue(const StrategyTextQueue&) = delete;
    StrategyTextQueue& operator=(const StrategyTextQueue&) = delete;

    // Queues the text and moves the last-text time on. When no collector runs, start is
    // called with the lock held; the collector counts as running when it returns true.
    void Add(std::string text, const std::function<bool()>& start);
    // The oldest text; false when none is queued.
    bool TakeFirst(std::string* text);
    // Every queued text in arrival order; the queue is empty afterwards.
    std::vector<std::string> TakeAll();
    // The collector's run ends when nothing is queued: true then, and the flag is clear.
    // false when a text came meanwhile; the collector goes on with it.
    bool FinishIfEmpty();

    bool Running() const;
    Clock::time_point LastText() const;
    // Set by each Add: a collector waits on it for the next text.
    SyncEvent& Arrived() { return arrived_; }

private:
    mutable std::mutex lock_;
    std::deque<std::string> texts_;  // guarded by lock_
    Clock::time_point lastText_;     // guarded by lock_
    bool running_ = false;           // guarded by lock_
    SyncEvent arrived_;
};

}  // namespace SOKEL_LIB
