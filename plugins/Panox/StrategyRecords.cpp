/*
 * Orders decoder outputs for sorting; two with equal wall index and channel number count as
 * equivalent.
 */
#include "plugins/Panox/StrategyRecords.h"

namespace panox {

bool LessByWallPosition::operator()(const KvDOMAIN::DecOutChann& a,
                                    const KvDOMAIN::DecOutChann& b) const {
    if (a.WallInnerIndex != b.WallInnerIndex) return a.WallInnerIndex < b.WallInnerIndex;
    return a.ChannIndex < b.ChannIndex;
}

}  // namespace panox
