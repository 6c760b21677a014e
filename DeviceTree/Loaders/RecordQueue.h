#pragma once
// The queues between the thread that reports a record and the loader's thread. The loader
// takes a queue's content under its lock and offers it with no lock held; what the receiver
// refuses goes back in front of what arrived meanwhile.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/Technic/KvMutex.h"

// A queue of records by id: an id already queued keeps its first record.
template <typename Record>
class KeyedQueue {
public:
    void Add(const std::string& id, const Record& record) {
        KvMutexGuard guard(lock_);
        queue_.emplace(id, record);
    }
    std::map<std::string, Record> Take() {
        std::map<std::string, Record> taken;
        KvMutexGuard guard(lock_);
        taken.swap(queue_);
        return taken;
    }
    size_t Size() {
        KvMutexGuard guard(lock_);
        return queue_.size();
    }

private:
    KvMutex lock_;
    std::map<std::string, Record> queue_;  // guarded by lock_
};

// A queue of records in arrival order: every record queued is offered.
template <typename Record>
class OrderedQueue {
public:
    void Add(const Record& record) {
        KvMutexGuard guard(lock_);
        queue_.push_back(record);
    }
    void Add(std::vector<Record> records) {
        KvMutexGuard guard(lock_);
        queue_.insert(queue_.end(), records.begin(), records.end());
    }
    std::vector<Record> Take() {
        std::vector<Record> taken;
        KvMutexGuard guard(lock_);
        taken.swap(queue_);
        return taken;
    }
    // Refused records go back before the ones queued since they were taken.
    void PutBack(std::vector<Record> refused) {
        if (refused.empty()) return;
        KvMutexGuard guard(lock_);
        refused.insert(refused.end(), queue_.begin(), queue_.end());
        queue_.swap(refused);
    }
    size_t Size() {
        KvMutexGuard guard(lock_);
        return queue_.size();
    }

private:
    KvMutex lock_;
    std::vector<Record> queue_;  // guarded by lock_
};

// Offers each record once, in order; returns the refused ones in order. With passes, the
// refused ones are offered again while the last pass accepted at least one.
template <typename Record, typename Offer>
std::vector<Record> OfferRecords(std::vector<Record> records, Offer offer, bool passes) {
    for (;;) {
        std::vector<Record> refused;
        for (Record& record : records)
            if (!offer(record)) refused.push_back(record);
        const bool progressed = refused.size() < records.size();
        records.swap(refused);
        if (!passes || !progressed || records.empty()) return records;
    }
}

template <typename Record, typename Offer>
void OfferQueue(OrderedQueue<Record>& queue, Offer offer, bool passes) {
    queue.PutBack(OfferRecords(queue.Take(), offer, passes));
}
