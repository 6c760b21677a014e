#pragma once
// A decoding strategy travels flat: its levels as five lists tied together by the ids inside
// the entries. These turn one tree into that form and the form back into trees.
#include <vector>

#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListEntries.h"

namespace SOKEL_LIB {

// The strategy (with its whole nest) as the only entry of Strategies, and below it every
// output strategy, each followed by its tours, each tour by its display strategies and each
// of those by its display tours, in a depth-first walk.
DecStrategyLists FlattenStrategy(const KvDOMAIN::DecStrategy& strategy);

// Every strategy of flat.Strategies with its levels hung under it again: each child is copied
// under every parent whose id equals the child's parent id (exact bytes), children keep the
// order of the flat lists, and a child whose parent is missing is dropped. Nested lists the
// flat entries carry are not kept. Copies for parents that share an id stop at a bound, so
// that a hostile body cannot exhaust the memory.
std::vector<KvDOMAIN::DecStrategy> RebuildStrategies(const DecStrategyLists& flat);

}  // namespace SOKEL_LIB
