#pragma once
// The strategies the tree knows, keyed by id. Records stay where they are while others come
// and go, and whoever shows one keeps its id and looks it up at each use, so a strategy that
// went is missed instead of read from freed memory. GUI thread only.
#include <map>
#include <string>

#include "Common/Domain/WallRecords.h"

class StrategyStore {
public:
    // The stored record (an existing one with the same id replaced).
    KvDOMAIN::DecStrategy& Put(const KvDOMAIN::DecStrategy& strategy);
    KvDOMAIN::DecStrategy* Find(const std::string& id);
    bool Remove(const std::string& id);
    size_t Size() const { return strategies_.size(); }

private:
    std::map<std::string, KvDOMAIN::DecStrategy> strategies_;
};
