#pragma once
// Command records of the strategy catalogue answer and upload, the whole-strategy addition
// and the strategy-change notice.
#include <string>
#include <vector>

#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/CmdType.h"
#include "Signalling/Codec/ListEntries.h"

struct DecoderStrategyResponseCmd {
    int CmdType = kCmdDecStrategyCatalog;
    int SN = 0;
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;  // set by the reader: the entries it read
    std::vector<DecStrategyLists> DecStrategyList;
    int ErrorCode = 0;
    std::string ErrorInfo;
};

struct DecoderStrategyOperationCmd {
    int CmdType = kCmdDecStrategyCatalog;
    int OperateType = 0;
    int SN = 0;
    char DeviceID[21] = {};
    int SumNum = 0;  // 0 sends the upload without its list
    int Num = 0;     // set by the reader: the entries it read
    std::vector<DecStrategyLists> DecStrategyList;
};

// One whole strategy with every level below it.
struct AddDecStrategyCmd {
    int CmdType = kCmdAddDecStrategy;
    int SN = 0;
    KvDOMAIN::DecStrategy DecStrategy;
};

struct DecoderStrategyNotifyCmd {
    int CmdType = kCmdDecStrategy;
    int OperateType = 0;
    int SN = 0;
    char DeviceID[21] = {};
};
