#pragma once
// The thread that carries one kind of platform record from the business library's cache to
// the strategy tree: a load or an added record starts it; each second it offers its queues to
// the tree, and 15 s after the last record was queued it drops what the tree still refused
// and ends. A record queued while it ends starts a new round instead of being lost.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Common/Technic/MyThread.h"
#include "plugins/Panox/Strategy/LoaderClock.h"

class IBusiness;
class IDecStrategyGroup;

namespace panox {

template <typename Record>
class TreeRecordLoader : private MyThread {
public:
    static constexpr uint32_t kFirstDelayMs = 100;
    static constexpr uint32_t kRoundMs = 1000;
    static constexpr uint32_t kLingerMs = 15000;
    static constexpr int kErrNoBusiness = -5;

    explicit TreeRecordLoader(LoaderClock& clock) : clock_(clock) {}
    ~TreeRecordLoader() override { Stop(); }

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSink(IDecStrategyGroup* sink) { sink_ = sink; }

    // The business library's whole list, queued; -5 without a business pointer.
    int Load() {
        if (business_ == nullptr) return kErrNoBusiness;
        std::vector<Record> all;
        ReadAll(all);
        Queue(all, true);
        return 0;
    }
    void QueueAdded(const Record& record) { Queue({record}, true); }
    // Renews the linger but starts nothing: changes only drain.
    void QueueChanged(const Record& record) { Queue({record}, false); }

    // Ends the round under way; later records start nothing.
    void Stop() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        clock_.Wake();
        Join();
    }
    bool IsRunning() {
        std::lock_guard<std::mutex> hold(lock_);
        return running_;
    }
    // Waits until no round is under way.
    void WaitUntilEnded() {
        std::unique_lock<std::mutex> hold(lock_);
        ended_.wait(hold, [this] { return !running_; });
    }
    size_t Queued() {
        std::lock_guard<std::mutex> hold(lock_);
        return added_.size() + changed_.size();
    }

protected:
    virtual void ReadAll(std::vector<Record>& all) = 0;
    virtual bool OfferAdded(IDecStrategyGroup& sink, const Record& record) = 0;
    virtual bool OfferChanged(IDecStrategyGroup& sink, const Record& record) = 0;

    IBusiness* business_ = nullptr;  // not owned; set before the first load

private:
    void Queue(const std::vector<Record>& records, bool added) {
        bool start = false;
        const uint32_t now = clock_.Now();  // the clock's lock is never taken under ours
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (stopping_) return;
            std::vector<Record>& queue = added ? added_ : changed_;
            queue.insert(queue.end(), records.begin(), records.end());
            lastQueued_ = now;
            if (added && !running_) start = running_ = true;
        }
        if (!start) return;
        Join();  // the round that ended left its thread to be reaped
        if (Start() != 0) {
            std::lock_guard<std::mutex> hold(lock_);
            running_ = false;
            ended_.notify_all();
        }
    }

    // Offers a queue's records in order; the refused ones go back before any queued since.
    void Offer(std::vector<Record>& queue, bool added) {
        std::vector<Record> taken;
        {
            std::lock_guard<std::mutex> hold(lock_);
            taken.swap(queue);
        }
        std::vector<Record> refused;
        for (const Record& record : taken) {
            if (Stopping()) break;
            const bool done = added ? OfferAdded(*sink_, record) : OfferChanged(*sink_, record);
            if (!done) refused.push_back(record);
        }
        std::lock_guard<std::mutex> hold(lock_);
        refused.insert(refused.end(), queue.begin(), queue.end());
        queue.swap(refused);
    }

    bool Stopping() const { return stopping_.load(); }

    // Ends the round when the linger ran out; a record queued meanwhile renewed it.
    bool EndIfLingered() {
        const uint32_t now = clock_.Now();
        std::lock_guard<std::mutex> hold(lock_);
        if (!stopping_ && static_cast<int32_t>(now - lastQueued_) < static_cast<int32_t>(kLingerMs))
            return false;
        added_.clear();
        changed_.clear();
        running_ = false;
        ended_.notify_all();
        return true;
    }

    int Run() override {
        LeaveStartLock();
        const auto stop = [this] { return Stopping(); };
        clock_.Sleep(kFirstDelayMs, stop);
        for (;;) {
            if (sink_ != nullptr && !Stopping()) {
                Offer(added_, true);
                Offer(changed_, false);
            }
            if (EndIfLingered()) return 0;
            clock_.Sleep(kRoundMs, stop);
        }
    }

    LoaderClock& clock_;
    IDecStrategyGroup* sink_ = nullptr;  // not owned; set before the first load
    std::mutex lock_;
    std::condition_variable ended_;
    std::vector<Record> added_;    // guarded by lock_
    std::vector<Record> changed_;  // guarded by lock_
    uint32_t lastQueued_ = 0;      // guarded by lock_
    bool running_ = false;         // guarded by lock_; a round is under way or starting
    std::atomic<bool> stopping_{false};  // set under lock_, so that no record slips in after
};

}  // namespace panox
