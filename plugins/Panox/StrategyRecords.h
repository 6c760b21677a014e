#pragma once
// What the tree, the canvas and the synchronisation share of the wall records: the order in
// which a wall's decoder outputs are listed.
#include "Common/Domain/WallRecords.h"

namespace panox {

// By position on the wall, then by channel number on the decoder; both signed, so an output
// not yet placed (0 or below) comes first.
struct LessByWallPosition {
    bool operator()(const KvDOMAIN::DecOutChann& a, const KvDOMAIN::DecOutChann& b) const;
};

}  // namespace panox
