#pragma once
// What the listeners of the record-information hub hear: the start of a query and the records
// or labels found for one playback window (1 to 16).
#include <vector>

#include "Common/Domain/RecordingRecords.h"

class IRecordInfoProc {
public:
    virtual ~IRecordInfoProc() = default;
    virtual void OnRecordInfoClear() = 0;
    virtual void OnRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo>& records) = 0;
    virtual void OnRecordMarkClear() = 0;
    virtual void OnRecordMark(int window, std::vector<KvDOMAIN::RecordMark>& marks) = 0;
};
