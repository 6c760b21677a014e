#pragma once
// What the tree's loaders hand their records to, on their own threads: true when a record is
// done and leaves its queue, false when it stays to be offered again.
#include "Common/Domain/WallRecords.h"

class IDecStrategyGroup {
public:
    virtual ~IDecStrategyGroup() = default;
    virtual bool OnDecStrategyAdded(const KvDOMAIN::DecStrategy& strategy) = 0;
    virtual bool OnDecStrategyChanged(const KvDOMAIN::DecStrategy& strategy) = 0;
    virtual bool OnDecOutChannAdded(const KvDOMAIN::DecOutChann& channel) = 0;
    virtual bool OnDecOutChannChanged(const KvDOMAIN::DecOutChann& channel) = 0;
    virtual bool OnMonitorWallAdded(const KvDOMAIN::MonitorWall& wall) = 0;
    virtual bool OnMonitorWallChanged(const KvDOMAIN::MonitorWall& wall) = 0;
};
