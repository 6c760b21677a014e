#pragma once
// Camera assets, keyed by the camera they describe (DeviceID, not AssetID). Its producer is
// never set: asset answers announce nothing.
#include "Business/Data/RsrcMapCache.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/ResourceRecords.h"

class RemoteCameraAssetInfoMgr : public RsrcMapCache<KvDOMAIN::AssetInfo> {
public:
    RemoteCameraAssetInfoMgr() : RsrcMapCache(&IdOf, {0, 0, 0}, "PlugInProcThread exit!") {}

private:
    static std::string_view IdOf(const KvDOMAIN::AssetInfo& a) { return TextOf(a.DeviceID); }
};
