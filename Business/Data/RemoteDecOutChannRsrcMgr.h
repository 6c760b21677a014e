#pragma once
// The decoders' output channels (the screens on the walls); each added or changed one
// raises a channel event.
#include "Business/Data/RsrcListCache.h"
#include "Business/IBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/WallRecords.h"

class RemoteDecOutChannRsrcMgr : public RsrcListCache<KvDOMAIN::DecOutChann> {
public:
    RemoteDecOutChannRsrcMgr()
        : RsrcListCache(&KeyOf,
                        {UpdateData::kDecOutChanns, UpdateData::kDecOutChannAdded,
                         UpdateData::kDecOutChannChanged},
                        "RemoteDecOutChannRsrcMgr Thread exit!") {}

private:
    static RecordKey KeyOf(const KvDOMAIN::DecOutChann& c) { return {TextOf(c.DecOutChannID), {}}; }
};
