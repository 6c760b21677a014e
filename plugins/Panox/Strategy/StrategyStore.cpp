/*
 * Keeps strategy records in an ordered map that owns them.
 */
#include "plugins/Panox/Strategy/StrategyStore.h"

KvDOMAIN::DecStrategy& StrategyStore::Put(const KvDOMAIN::DecStrategy& strategy) {
    KvDOMAIN::DecStrategy& stored = strategies_[strategy.DecStrategyID];
    // Assigning into the existing node keeps earlier pointers to this record valid, now showing
    // the new contents.
    stored = strategy;
    return stored;
}

KvDOMAIN::DecStrategy* StrategyStore::Find(const std::string& id) {
    const auto it = strategies_.find(id);
    return it == strategies_.end() ? nullptr : &it->second;
}

bool StrategyStore::Remove(const std::string& id) { return strategies_.erase(id) > 0; }
