/*
 * Translates between the numeric command type and its text, both ways over one table whose index
 * is the value. A number without a text gives an empty string and an unknown text gives -1, so
 * callers test for those two results.
 */
#include "Signalling/Codec/CmdType.h"

#include <cstring>

namespace {

// Value 0 lies outside the range; its null slot in the table only keeps index and value equal, so
// that 1 finds "CommonMsgNotify".
constexpr int kFirstCmdType = 1;
// Must grow with the table: 113 as the last value means 114 entries, counting slot 0.
constexpr int kLastCmdType = 113;

// Indexed by value; null where a value has no text.
constexpr const char* kCmdTexts[] = {
    nullptr,
    "CommonMsgNotify", "MediaStatus", "DeviceControl", "Keepalive", "DeviceStatus",
    nullptr, "RecordInfo", "RecordMark", "Catalog", nullptr,
    "StatusSubscribe", "SceneCatalog", "Scene", "SceneCamera", "CustomGroupCatalog",
    "CustomGroup", "CustomGroupCamera", "CustomGroupTempCatalog", "CustomGroupTemp",
    "AssetCatalog",
    "DecoderCatalog", "Decoder", "DecOutChannCatalog", "DecStrategyCatalog", "DecStrategy",
    "DecStrategySync", "SynRunningDecStrategy", "UserIDInfo", "PrivilegeCatalog", "CameraList",
    "DepartmentList", "SubscribeDecWall", "ServiceImplAddrInfo", "WebServiceInfoResponse",
    "MonitorWallList",
    "VodAlarmInfo", "ClientTriggerInfo", "RecordTriggerInfo", "GrabDevice", "LockStream",
    "LockStreamNotify", "ClientUserReLogin", "EmergencyRequest", "EmergencyResponse",
    "ChangePWRequest",
    "ChangePWResponse", "DeviceOnOffStatusList", "AddDecStrategy", "AddSpecDecOutTour",
    "AddSpecDecDisTourList",
    "ReplaceSpecDecDisTourList", "AddDecStrategyByID", "AddSpecDecOutTourByID",
    "AddSpecDecDisTourListByID", "ReplaceSpecDecDisTourListByID",
    "DelDecStrategy", "DelSpecDecOutTour", "DelSpecDecDisTourList", "UpdateDecOutStrategyPos",
    "SetSpecDecDisStrategyAutoDec",
    "ResponseStatus", "UpdateRTStreamLevelNotify", "DataUpdateNotify", "DataUpdateQuery",
    "DataUpdateResponse",
    "DeviceInfoSyncQuery", "DeviceInfoSyncResponse", "DeviceInfoSyncResponseEx", "CommonQuery",
    "CommonResponse",
    "CommonNotify", "LoginQuery", "LoginResponse", "LogoutNotify", "ExceptionNotify",
    "HeartQuery", "HeartResponse", "HeartNotify", "ServerStatus", "ServiceImplStatus",
    "ServiceProcStatus", "UserStatus", "FlushCameraStatus", "FlushEncoderStatus",
    "FlushDecoderStatus",
    "FlushServerStatus", "FlushServiceImplStatus", "FlushServiceProcStatus", "FlushUserStatus",
    "RestartEncoder",
    "RestartDecoder", "RestartServer", "RestartServiceProc", "SubscribeServerResMonitorInfo",
    "SubscribeServiceImplResMonitorInfo",
    "SubscribeServiceImplMonitorInfo", "ServerResMonitorInfo", "ServiceImplResMonitorInfo",
    "ForceUserOffline", "GatewayIDNotify",
    "ServerTiming", "DeviceTiming", "ForceCloseStreamNotify", "RealPlay", "RealStop",
    "PTZControl", "PTZPreset", "PTZCruise", "PTZTrack", "PTZScan",
    nullptr, "SubscribeGPSInfo", "NotifyGPSInfo",
};
// Catches an entry added or lost, but not two entries swapped, which would silently exchange the
// numbers of both texts.
static_assert(sizeof(kCmdTexts) / sizeof(kCmdTexts[0]) == kLastCmdType + 1,
              "one entry for every value from 0 to the last");

}  // namespace

// Gives "Keepalive" for 4, and an empty string for 0, for 114 and for the gap at 6.
std::string CmdTypeToString(int value) {
    // Has to come first, because value is used as an index right after.
    if (value < kFirstCmdType || value > kLastCmdType) return std::string();
    const char* text = kCmdTexts[value];
    return text != nullptr ? std::string(text) : std::string();
}

// Searches the table in order by exact, case-sensitive comparison: "Catalog" gives 9, "catalog"
// gives -1.
int StringToCmdType(const char* text) {
    if (text == nullptr) return -1;
    for (int value = kFirstCmdType; value <= kLastCmdType; ++value) {
        // The null test must precede strcmp, which may not be given a null pointer; the gaps at 6,
        // 10 and 111 do reach this line.
        if (kCmdTexts[value] != nullptr && std::strcmp(kCmdTexts[value], text) == 0) return value;
    }
    return -1;
}
