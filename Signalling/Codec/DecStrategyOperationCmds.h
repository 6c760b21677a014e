#pragma once
// Command records of the strategy operations by identifier and of the output-tour addition.
#include <string>

#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/CmdType.h"

// Sent as "AddDecStrategyByID" or "DelDecStrategy"; the preset 0 has no text.
struct DecStrategyOperationCmd {
    int CmdType = 0;
    int SN = 0;
    std::string DecStrategyID;
};

struct AddSpecDecOutTourCmd {
    int CmdType = kCmdAddSpecDecOutTour;
    int SN = 0;
    KvDOMAIN::SpecDecOutTour SpecDecOutTour;
};
