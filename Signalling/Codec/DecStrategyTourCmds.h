#pragma once
// Command records of the display-tour requests of one window, the strategy start and stop,
// and the running-strategy notice.
#include <string>

#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/CmdType.h"

// Sent as "AddSpecDecDisTourListByID" or "DelSpecDecDisTourList"; the preset 0 has no text.
struct SpecDecDisTourListOperationCmd {
    int CmdType = 0;
    int SN = 0;
    KvDOMAIN::SpecDecDisTourIDList SpecDecDisTourIDList;
};

// DeviceID carries the strategy's identifier; IsEnable 1 starts it, 0 stops it.
struct DecoderStrategyControlCmd {
    int CmdType = kCmdDecStrategy;
    int SN = 0;
    char DeviceID[21] = {};
    int IsEnable = 0;
};

struct AddSpecDecDisTourListCmd {
    int CmdType = kCmdAddSpecDecDisTourList;
    int SN = 0;
    KvDOMAIN::SpecDecDisTourList SpecDecDisTourList;
};

struct ReplaceSpecDecDisTourListCmd {
    int CmdType = kCmdReplaceSpecDecDisTourList;
    int SN = 0;
    KvDOMAIN::SpecDecDisTourList SpecDecDisTourList;
    bool ReplaceAllDecDisTour = true;
    std::string CurDecDisTourID;
};

struct DecoderStrategyIsRunningNotifyCmd {
    int CmdType = kCmdSynRunningDecStrategy;
    int SN = 0;
    char DeviceID[21] = {};
    int OperateType = 0;  // the senders' meaning, handed on unchanged
};
