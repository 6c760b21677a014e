#pragma once
// A cache of one record kind kept in arrival order and found by id: the frame of the wall,
// decoder-channel, strategy and record-policy caches. Each answer is merged record by
// record; an added or changed record raises one event pointing to the answer's record.
#include <mutex>
#include <vector>

#include "Business/Data/OnDemandWorker.h"
#include "Business/Data/IDataManagerImpl.h"
#include "Business/Data/IndexedList.h"

template <class Record>
class RsrcListCache : public IDataManagerImpl {
public:
    struct Events {
        int dataType;
        int added;
        int changed;
    };

    RsrcListCache(typename IndexedList<Record>::KeyOf keyOf, Events events, const char* stopText)
        : list_(keyOf), events_(events), worker_(stopText) {}
    ~RsrcListCache() { worker_.Stop(); }
    RsrcListCache(const RsrcListCache&) = delete;
    RsrcListCache& operator=(const RsrcListCache&) = delete;

    void SetRsrc(const std::vector<Record>& answer) {
        worker_.Post([this, records = answer]() mutable { Merge(records); });
    }

    // A copy of the first record with id; false for a null id or none.
    bool Get(const char* id, Record& record) {
        if (id == nullptr) return false;
        std::lock_guard<std::mutex> guard(listLock_);
        const Record* cached = list_.Find({id, {}});
        if (cached == nullptr) return false;
        record = *cached;
        return true;
    }

    // Replaces records with a copy of the list.
    void GetAll(std::vector<Record>& records) {
        std::lock_guard<std::mutex> guard(listLock_);
        records = list_.Items();
    }

    void WaitForMerges() { worker_.WaitIdle(); }

protected:
    // Appends record when its id is absent, overwrites the cached one when it differs.
    void Update(const Record& record) {
        std::lock_guard<std::mutex> guard(listLock_);
        Store(record);
    }

    std::mutex listLock_;
    IndexedList<Record> list_;  // guarded by listLock_

private:
    // The event's operation, or 0 when nothing changed; listLock_ held.
    int Store(const Record& record) {
        auto [cached, added] = list_.Insert(record);
        if (added) return events_.added;
        if (*cached == record) return 0;
        *cached = record;
        return events_.changed;
    }

    void Merge(std::vector<Record>& answer) {
        for (Record& pending : answer) {
            if (worker_.Stopping()) return;
            int operation = 0;
            {
                std::lock_guard<std::mutex> guard(listLock_);
                operation = Store(pending);
            }
            if (operation != 0) Raise(events_.dataType, operation, {&pending});
        }
    }

    const Events events_;
    OnDemandWorker worker_;
};
