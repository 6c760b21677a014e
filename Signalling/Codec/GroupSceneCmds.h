#pragma once
// Command records of the custom-group upload, the scene catalogue answer and the template
// catalogue answer.
#include <vector>

#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/CmdType.h"
#include "Signalling/Codec/ListEntries.h"

struct CustomGroupOperateCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;  // set by the reader: the groups it read
    int CmdType = kCmdCustomGroup;
    int SN = 0;
    int OperateType = 0;
    std::vector<KvDOMAIN::CustomGroup> CustomGroupList;
};

struct SceneResponseCmd {
    char DeviceID[21] = {};
    int SumNum = 0;  // scenes plus scene cameras of the whole answer
    int Num = 0;     // set by the reader: scenes plus scene cameras it read
    int CmdType = kCmdSceneCatalog;
    int SN = 0;
    std::vector<SceneInfo> SceneInfoList;
};

struct CustomGroupTempCatalogResponseCmd {
    int CmdType = kCmdCustomGroupTempCatalog;
    int SN = 0;
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;  // set by the reader: the templates it read
    std::vector<KvDOMAIN::GroupTemplet> GroupTempList;
};
