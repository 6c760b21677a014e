/*
 * Passes texts in arrival order from handlers to a collector and tracks whether that collector
 * runs. Add and FinishIfEmpty decide about the run under one lock, so neither can act on a stale
 * view of the queue.
 */
#include "Signalling/Session/StrategyTextQueue.h"

namespace SOKEL_LIB {

void StrategyTextQueue::Add(std::string text, const std::function<bool()>& start) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        texts_.push_back(std::move(text));
        lastText_ = Clock::now();
        // start must not call back into this queue on the same thread, since the mutex is not
        // recursive. If it returns false the text stays queued and the next Add tries again.
        if (!running_) running_ = start();
    }
    // Two quick Adds may leave only one signal, so one wake can stand for several texts.
    arrived_.Set();
}

bool StrategyTextQueue::TakeFirst(std::string* text) {
    std::lock_guard<std::mutex> guard(lock_);
    if (texts_.empty()) return false;
    *text = std::move(texts_.front());
    texts_.pop_front();
    return true;
}

std::vector<std::string> StrategyTextQueue::TakeAll() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> all(std::make_move_iterator(texts_.begin()),
                                 std::make_move_iterator(texts_.end()));
    texts_.clear();
    return all;
}

bool StrategyTextQueue::FinishIfEmpty() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!texts_.empty()) return false;
    running_ = false;
    return true;
}

bool StrategyTextQueue::Running() const {
    std::lock_guard<std::mutex> guard(lock_);
    return running_;
}

StrategyTextQueue::Clock::time_point StrategyTextQueue::LastText() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lastText_;
}

}  // namespace SOKEL_LIB
