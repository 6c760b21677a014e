#pragma once
// A cache of one record kind in a map ordered by id: the frame of the department and asset
// caches. Each answer is merged record by record; an added or changed record raises one
// event pointing to the answer's record (a cache whose producer is never set raises none).
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Business/Data/OnDemandWorker.h"
#include "Business/Data/IDataManagerImpl.h"

template <class Record>
class RsrcMapCache : public IDataManagerImpl {
public:
    using IdOf = std::string_view (*)(const Record&);
    struct Events {
        int dataType;
        int added;
        int changed;
    };

    RsrcMapCache(IdOf idOf, Events events, const char* stopText)
        : idOf_(idOf), events_(events), worker_(stopText) {}
    ~RsrcMapCache() { worker_.Stop(); }
    RsrcMapCache(const RsrcMapCache&) = delete;
    RsrcMapCache& operator=(const RsrcMapCache&) = delete;

    void SetRsrc(const std::vector<Record>& answer) {
        worker_.Post([this, records = answer]() mutable { Merge(records); });
    }

    // A copy of the record of id; false for a null id or none.
    bool Get(const char* id, Record& record) {
        if (id == nullptr) return false;
        std::lock_guard<std::mutex> guard(lock_);
        auto it = map_.find(id);
        if (it == map_.end()) return false;
        record = it->second;
        return true;
    }

    // Adds every cached pair to records; ids records already holds keep their values.
    void GetAll(std::map<std::string, Record>& records) {
        std::lock_guard<std::mutex> guard(lock_);
        if (records.empty())
            records = map_;
        else
            records.insert(map_.begin(), map_.end());
    }

    void WaitForMerges() { worker_.WaitIdle(); }

private:
    void Merge(std::vector<Record>& answer) {
        for (Record& pending : answer) {
            if (worker_.Stopping()) return;
            int operation = 0;
            {
                std::lock_guard<std::mutex> guard(lock_);
                auto [it, added] = map_.try_emplace(std::string(idOf_(pending)), pending);
                if (added) {
                    operation = events_.added;
                } else if (!(it->second == pending)) {
                    it->second = pending;
                    operation = events_.changed;
                }
            }
            if (operation != 0) Raise(events_.dataType, operation, {&pending});
        }
    }

    const IdOf idOf_;
    const Events events_;
    std::mutex lock_;
    std::map<std::string, Record> map_;  // guarded by lock_
    OnDemandWorker worker_;
};
