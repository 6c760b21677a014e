#pragma once
// Command records of the catalog queries and of the monitor-wall, custom-group, asset,
// privilege and device-information answers. An answer may be split over several messages:
// SumNum is the whole answer's total, Num what the reader found in this message.
#include <string>
#include <vector>

#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/CmdType.h"
#include "Signalling/Codec/DeviceCode.h"
#include "Signalling/Codec/ListEntries.h"

// Sent as "CameraList", "DepartmentList", "DecOutChannCatalog" or "DecStrategyCatalog".
struct DeviceDirInfoQueryCmd {
    int CmdType = kCmdCatalog;
    int SN = 0;
    bool HasStartTime = false;
    std::string StartTime;
    bool HasEndTime = false;
    std::string EndTime;
    DeviceCode DeviceID;
};

struct DeviceInfoSyncQueryCmd {
    int CmdType = kCmdDeviceInfoSyncQuery;
    int SN = 0;
    int SyncDirection = 0;
    int DeviceType = 0;
    std::vector<std::string> DeviceList;  // device identifiers
};

struct DeviceInfoSyncResponseCmd {
    int CmdType = kCmdDeviceInfoSyncResponseEx;
    int SN = 0;
    int Status = -1;
    std::vector<KvDOMAIN::DeviceSyncInfo> DeviceList;
};

struct MonitorWallResponseCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    int CmdType = kCmdMonitorWallList;
    int SN = 0;
    std::vector<KvDOMAIN::MonitorWall> MonitorWallList;
    int ErrorCode = 0;
    std::string ErrorInfo;
};

struct CustomGroupResponseCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;  // groups plus cameras over all entries read
    int CmdType = kCmdCustomGroupCatalog;
    int SN = 0;
    std::vector<CustomGroupInfo> CustomGroupInfoList;
};

struct AssetResponseCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    int CmdType = kCmdAssetCatalog;
    int SN = 0;
    std::vector<KvDOMAIN::AssetInfo> AssetList;
};

struct PrivilegeResponseCmd {
    int CmdType = kCmdPrivilegeCatalog;
    int SN = 0;
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    int ResourceType = 0;  // written, never read
    std::vector<KvDOMAIN::Purview> PrivilegeList;
};
