#pragma once
// Command records of the requests on one part of a strategy, the output position notice and
// the running-tour synchronisation notice.
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/CmdType.h"

// Sent as "AddSpecDecOutTourByID" or "DelSpecDecOutTour"; the preset 0 has no text.
struct SpecDecOutTourOperationCmd {
    int CmdType = 0;
    int SN = 0;
    KvDOMAIN::SpecDecOutTourID OutTour;
};

// Sent as "ReplaceSpecDecDisTourListByID"; the preset 0 has no text.
struct ReplaceSpecDecDisTourListByIDCmd {
    int CmdType = 0;
    int SN = 0;
    KvDOMAIN::SpecDecDisTourIDList DisTourList;
    bool ReplaceAllDecDisTour = true;
    std::string CurDecDisTourID;
};

struct SpecDecDisStrategyAutoDecCmd {
    int CmdType = kCmdSetSpecDecDisStrategyAutoDec;
    int SN = 0;
    bool AutoDecEnable = false;
    KvDOMAIN::SpecDecDisStrategyID DisStrategy;
};

struct UpdateDecOutStrategyPosCmd {
    int CmdType = kCmdUpdateDecOutStrategyPos;
    int SN = 0;
    std::string DecStrategyID;
    std::string DecOutStrategyID;
    HLV_DATA_TYPE::HLV_RECT Rect;
};

struct DecoderStrategyRunSynNotifyCmd {
    int Num = 0;  // set by the reader: the entries it read
    int CmdType = kCmdDecStrategySync;
    int SN = 0;
    char DeviceID[21] = {};
    std::vector<KvDOMAIN::DecStrategySyncInfo> DecStrategyList;
};
