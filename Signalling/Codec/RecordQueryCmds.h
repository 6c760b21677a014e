#pragma once
// Command records of the recording search and of the mark, scene-camera and group-camera
// uploads. The Has... flags say which conditions a query carries; only the writer reads
// them, and a query read from a body has them all false.
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/CmdType.h"

struct RecordInfoQueryCmd {
    int CmdType = kCmdRecordInfo;
    int SN = 0;
    char DeviceID[21] = {};  // the camera searched
    bool HasStartTime = false;
    std::string StartTime;  // "%04d-%02d-%02dT%02d:%02d:%02d" as the sender writes it
    bool HasEndTime = false;
    std::string EndTime;
    int SearchTarget = 0;
    bool HasFilePath = false;
    std::string FilePath;
    bool HasAddress = false;
    std::string Address;
    bool HasSecrecy = false;
    int Secrecy = 0;
    bool HasType = false;
    std::vector<int> Type;  // record-type values, written through their table
    bool HasRecorderID = false;
    char RecorderID[21] = {};
};

struct RecordMarkOperationCmd {
    // The values of OperateType.
    static constexpr int kUploadMarks = 2;
    static constexpr int kDeleteMarks = 3;

    int CmdType = kCmdRecordMark;
    int OperateType = 0;
    int SN = 0;
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;  // set by the reader: the marks it read
    std::vector<KvDOMAIN::RecordMark> RecordMarkList;
};

struct SceneCameraOperateCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    int CmdType = kCmdSceneCamera;
    int SN = 0;
    int OperateType = 0;
    std::vector<KvDOMAIN::Scene_Camera> SceneCameraList;
};

struct CustomGroupCameraOperateCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    int CmdType = kCmdCustomGroupCamera;
    int SN = 0;
    int OperateType = 0;
    std::vector<KvDOMAIN::Group_Camera> GroupCameraList;
};
