#pragma once
// Command records of the notices that need no data in return: data update, service states,
// timing, take-over, free text and GPS position. The stream-level notice is with the session
// notices.
#include <string>
#include <vector>

#include "Common/Domain/NoticeRecords.h"
#include "Signalling/Codec/CmdType.h"

struct DataUpdateNotifyCmd {
    int CmdType = kCmdDataUpdateNotify;
    int SN = 0;
    int DataModuleType = 0;
    int DataOperateType = 0;
    int DataType = 0;
};

struct ServiceImplStatusNotifyCmd {
    int CmdType = kCmdServiceImplStatus;
    int SN = 0;
    std::vector<KvDOMAIN::ServiceImplStatusInfo> ServiceStatusList;
};

// Sent as "DeviceTiming", or "ServerTiming" for a server; written, never read.
struct TimingNotifyCmd {
    int CmdType = kCmdDeviceTiming;
    int SN = 0;
    std::string Time;
};

struct GrabDeviceNotifyCmd {
    int CmdType = kCmdGrabDevice;
    char DeviceID[21] = {};
    int SN = 0;
    KvDOMAIN::GrabDeviceInfo Info;
};

struct CommonMsgNotifyCmd {
    int CmdType = kCmdCommonMsgNotify;
    int SN = 0;
    std::string Message;
};

// No CmdType and no SN: the class writes its own type.
struct NotifyGPSInfoCmd {
    std::string ID;
    std::string Info;  // the GPS text, not interpreted here
};
