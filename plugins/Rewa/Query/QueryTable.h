#pragma once
// The searches a query panel waits for: query id -> playback window number. Filled and
// emptied on the GUI thread; the business library's thread asks whether an answer is still
// awaited, so that a stale one is refused where it arrives.
#include <map>
#include <mutex>

class QueryTable {
public:
    void Clear() {
        std::lock_guard<std::mutex> guard(lock_);
        windows_.clear();
    }
    void Set(int queryId, int window) {
        std::lock_guard<std::mutex> guard(lock_);
        windows_[queryId] = window;
    }
    bool Contains(int queryId) const {
        std::lock_guard<std::mutex> guard(lock_);
        return windows_.count(queryId) != 0;
    }
    // While searches are being started, the platform may answer one before its id has been
    // entered: every id counts as awaited until the starts are over.
    void BeginStarts() {
        std::lock_guard<std::mutex> guard(lock_);
        starting_ = true;
    }
    void EndStarts() {
        std::lock_guard<std::mutex> guard(lock_);
        starting_ = false;
    }
    bool MayAwait(int queryId) const {
        std::lock_guard<std::mutex> guard(lock_);
        return starting_ || windows_.count(queryId) != 0;
    }
    // The window of the query, 0 when it is not awaited.
    int WindowOf(int queryId) const {
        std::lock_guard<std::mutex> guard(lock_);
        const auto found = windows_.find(queryId);
        return found == windows_.end() ? 0 : found->second;
    }
    // The window of the query, which is no longer awaited; 0 when it was not.
    int Take(int queryId) {
        std::lock_guard<std::mutex> guard(lock_);
        const auto found = windows_.find(queryId);
        if (found == windows_.end()) return 0;
        const int window = found->second;
        windows_.erase(found);
        return window;
    }
    size_t Size() const {
        std::lock_guard<std::mutex> guard(lock_);
        return windows_.size();
    }

private:
    mutable std::mutex lock_;
    std::map<int, int> windows_;  // guarded by lock_
    bool starting_ = false;       // guarded by lock_
};
