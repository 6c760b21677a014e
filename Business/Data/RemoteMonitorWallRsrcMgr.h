#pragma once
// The platform's monitor walls; each added or changed one raises a wall event.
#include "Business/Data/RsrcListCache.h"
#include "Business/IBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/WallRecords.h"

class RemoteMonitorWallRsrcMgr : public RsrcListCache<KvDOMAIN::MonitorWall> {
public:
    RemoteMonitorWallRsrcMgr()
        : RsrcListCache(&KeyOf,
                        {UpdateData::kMonitorWalls, UpdateData::kMonitorWallAdded,
                         UpdateData::kMonitorWallChanged},
                        "RemoteMonitorWallRsrcMgr Thread exit!") {}

private:
    static RecordKey KeyOf(const KvDOMAIN::MonitorWall& w) { return {TextOf(w.MonitorWallID), {}}; }
};
