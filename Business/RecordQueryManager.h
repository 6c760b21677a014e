#pragma once
// Routes the batches of asynchronous record searches to the callback of the query slot that
// started them, counts rows up to the announced total and forgets requests that took longer
// than three minutes. The slot callback runs under the manager's lock (recursive), so that a
// request cannot be forgotten between the lookup and the call.
//
// A search is sent without the lock: the net interface waits for the platform's answer, and
// the thread that brings it also brings the pages of earlier searches, which need the lock.
// A page that comes while a search is being sent, before its handle is known, is kept and
// handed on as soon as the send returns that handle.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

template <typename Row, typename Condition>
class RecordQueryManager {
public:
    typedef long (*Callback)(const char* cameraId, int request, int value, int total,
                             std::vector<Row>& rows, void* user);
    // Sends the query to the net interface: a request handle above 0, else a code.
    using Sender = std::function<long(Condition*)>;
    using Clock = std::function<uint32_t()>;

    static constexpr uint32_t kRequestTimeoutMs = 180000;

    explicit RecordQueryManager(Clock clock) : clock_(std::move(clock)) {}
    RecordQueryManager(const RecordQueryManager&) = delete;
    RecordQueryManager& operator=(const RecordQueryManager&) = delete;

    // A new slot is added whatever the values; a null callback removes an existing slot; a
    // slot already registered keeps its first callback. False once no slot is registered.
    bool SetCallback(int slot, Callback callback, void* user) {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        auto found = slots_.find(slot);
        if (found == slots_.end())
            slots_[slot] = {callback, user};
        else if (!callback)
            slots_.erase(found);
        return !slots_.empty();
    }

    long Query(int slot, Condition* condition, const Sender& send) {
        {
            std::lock_guard<std::recursive_mutex> guard(lock_);
            PurgeTimedOut();
            if (!condition) return -5;
            if (slots_.find(slot) == slots_.end()) return -1;
            ++sending_;
        }
        const long result = send(condition);
        std::lock_guard<std::recursive_mutex> guard(lock_);
        --sending_;
        if (result > 0) {
            requests_[result] = slot;
            progress_[result] = {clock_(), 0};
        }
        std::vector<EarlyPage> mine;
        for (auto it = early_.begin(); it != early_.end();) {
            if (result > 0 && it->request == result) {
                mine.push_back(std::move(*it));
                it = early_.erase(it);
            } else {
                ++it;
            }
        }
        // With no search under way, what is left belongs to no search of ours.
        if (sending_ == 0) early_.clear();
        for (EarlyPage& page : mine)
            Deliver(page.cameraId.c_str(), page.request, page.value, page.total, page.rows);
        return result;
    }

    long OnAnswer(const char* cameraId, int request, int value, int total, std::vector<Row>& rows) {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (progress_.find(request) == progress_.end() && sending_ > 0) {
            early_.push_back({cameraId != nullptr ? cameraId : "", request, value, total, rows});
            return 0;
        }
        Deliver(cameraId, request, value, total, rows);
        return 0;
    }

    size_t PendingRequests() const {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        return progress_.size();
    }

private:
    struct EarlyPage {
        std::string cameraId;
        int request;
        int value;
        int total;
        std::vector<Row> rows;
    };

    // Under lock_.
    void Deliver(const char* cameraId, int request, int value, int total, std::vector<Row>& rows) {
        auto progress = progress_.find(request);
        if (progress == progress_.end()) return;
        auto owner = requests_.find(request);
        if (owner == requests_.end()) return;
        auto slot = slots_.find(owner->second);
        if (slot != slots_.end() && slot->second.first)
            slot->second.first(cameraId, request, value, total, rows, slot->second.second);
        int received = progress->second.second + static_cast<int>(rows.size());
        if (received == total) {
            progress_.erase(progress);
            requests_.erase(owner);
        } else {
            progress->second.second = received;
        }
    }

    void PurgeTimedOut() {
        uint32_t now = clock_();
        for (auto it = progress_.begin(); it != progress_.end();) {
            // unsigned difference: right across the 49.7-day wrap of the tick count
            if (static_cast<uint32_t>(now - it->second.first) > kRequestTimeoutMs) {
                requests_.erase(it->first);
                it = progress_.erase(it);
            } else {
                ++it;
            }
        }
    }

    const Clock clock_;
    mutable std::recursive_mutex lock_;
    std::map<int, std::pair<Callback, void*>> slots_;    // guarded by lock_
    std::map<long, int> requests_;                       // guarded by lock_; request -> slot
    std::map<long, std::pair<uint32_t, int>> progress_;  // guarded by lock_; start tick, rows
    int sending_ = 0;                                    // guarded by lock_; searches being sent
    std::vector<EarlyPage> early_;                       // guarded by lock_
};
