#pragma once
// Command records of the record-file answer and the record-mark query.
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Signalling/Codec/CmdType.h"

// One part of a record-file answer; the parts of one answer share the SN.
struct RecordInfoResponseCmd {
    int CmdType = kCmdRecordInfo;
    int SN = 0;
    char DeviceID[21] = {};
    int Result = 0;  // 1 "OK", 0 "ERROR"
    int Num = 0;     // the sender's "Num" element, not a count of this part
    int SumNum = 0;  // the files of the whole answer
    std::vector<KvDOMAIN::RecordInfo> RecordList;
};

// The times are texts of the sender's making, carried unchanged.
struct RecordMarkQueryCmd {
    int CmdType = kCmdRecordMark;
    int SN = 0;
    char DeviceID[21] = {};
    std::string StartTime;
    std::string EndTime;
    int SearchTarget = 0;
};
