#pragma once
// Command records of the device, alarm, media-end, forced-offline and common notices and of
// the GPS subscription.
#include <string>
#include <vector>

#include "Common/Domain/NoticeRecords.h"
#include "Signalling/Codec/CmdType.h"

struct DeviceOnOffStatusNotifyCmd {
    int CmdType = kCmdDeviceOnOffStatusList;
    int SN = 0;
    std::vector<KvDOMAIN::DeviceOnOffStatus> DeviceList;
};

struct ClientTriggerInfoNotifyCmd {
    int CmdType = kCmdClientTriggerInfo;
    char DeviceID[21] = {};
    int SN = 0;
    KvDOMAIN::ClientTriggerInfo Info;
};

struct VodAlarmInfoNotifyCmd {
    int CmdType = kCmdVodAlarmInfo;
    char DeviceID[21] = {};
    int SN = 0;
    KvDOMAIN::VodAlarmInfo Info;
};

// The end of a played-back or downloaded file, sent and received inside its media call.
struct MediaStatusNotifyCmd {
    int CmdType = kCmdMediaStatus;
    int SN = 0;
    char DeviceID[21] = {};
    int NotifyType = 0;
};

struct ForceUserOfflineNotifyCmd {
    int CmdType = kCmdForceUserOffline;
    int SN = 0;
    std::string UserID;
    int LoginType = 0;
    int PersistTime = 0;
    int RespCode = 0;
};

// Sent as "GatewayIDNotify", "RestartEncoder" or "RestartDecoder"; the preset names none.
struct CommonNotifyCmd {
    int CmdType = kCmdCommonNotify;
    int SN = 0;
    std::string ID;
};

// Sent as "SubscribeGPSInfo"; the preset has no text, so an unset record says so.
struct CommonSubscribeCmd {
    int CmdType = kCmdCommonSubscribePreset;
    int SubType = 1;
    std::string ID;
    int SN = -1;
};
