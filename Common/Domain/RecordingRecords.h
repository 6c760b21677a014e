#pragma once
// Recordings and record marks found on the platform, recording policies, and the requests
// of the media and interface libraries that search, play back and control recordings.
#include <string>
#include <vector>

#include "Common/Domain/HlvTime.h"

namespace KvDOMAIN {

// One recording found by a search.
struct RecordInfo {
    char DeviceID[21] = {};
    std::string Name;
    int SearchTarget = 0;
    std::string FilePath;
    std::string Address;
    HLV_DATA_TYPE::HLV_TIME StartTime;
    HLV_DATA_TYPE::HLV_TIME EndTime;
    int Size = 0;
    int Secrecy = 0;
    int Type = 0;  // record-type bits
    char RecorderID[21] = {};
};

// A bookmark on a camera's recording.
struct RecordMark {
    char MarkID[21] = {};
    std::string MarkName;
    std::string CreateTime;
    char CameraId[21] = {};
    std::string StartTime;
    std::string EndTime;
    int SearchTarget = 0;
};

struct RecordPolicySpan {
    int Begin = 0;
    int End = 0;
};

struct RecordPolicyItem {
    int ItemValue = 0;
    std::vector<RecordPolicySpan> Spans;
};

// A recording policy; the platform offers no catalog of them, so none is ever filled.
struct RecordPolicy {
    char RecordPolicyID[21] = {};
    int Value1 = 0;
    bool Flag1 = false;
    bool Flag2 = false;
    std::vector<RecordPolicyItem> Items;
    int Value2 = 0;
    int Value3 = 0;
    bool Flag3 = false;
    bool Flag4 = false;
};

bool operator==(const RecordPolicySpan& a, const RecordPolicySpan& b);
bool operator==(const RecordPolicyItem& a, const RecordPolicyItem& b);
// Every field; the items and their spans in order.
bool operator==(const RecordPolicy& a, const RecordPolicy& b);

inline bool operator!=(const RecordPolicySpan& a, const RecordPolicySpan& b) { return !(a == b); }
inline bool operator!=(const RecordPolicyItem& a, const RecordPolicyItem& b) { return !(a == b); }
inline bool operator!=(const RecordPolicy& a, const RecordPolicy& b) { return !(a == b); }

}  // namespace KvDOMAIN

namespace HLV_DATA_TYPE {

// Conditions of a recording search.
struct RECORD_FILECOND {
    char DeviceID[21] = {};  // the camera
    int RecordType = 0;      // bits: 1 manual, 2 alarm, 4 schedule; 0 none
    HLV_TIME StartTime;
    HLV_TIME EndTime;
    int SearchTarget = 0;
};

// Conditions of a record-mark search.
struct RECORD_MARKCOND {
    std::string Reserved;  // the caller's own; the search does not read it
    char CameraId[21] = {};
    HLV_TIME StartTime;
    HLV_TIME EndTime;
};

// One recording to play back or download.
struct RECORD_INFO {
    char DeviceID[21] = {};
    int Target = 0;  // passed on unchanged to the platform
    HLV_TIME StartTime;
    HLV_TIME EndTime;
};

// An area on the wall.
struct HLV_RECT {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// One control of a running playback or download.
struct MediaControl {
    int Command = 0;
    float Value = 0.0f;  // the playback scale, for the commands that take one
};

}  // namespace HLV_DATA_TYPE
