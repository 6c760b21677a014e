#pragma once
// Command records of the scene upload, the emergency answer and the password change.
#include <string>
#include <vector>

#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/CmdType.h"

struct SceneOperateCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    int CmdType = kCmdScene;
    int SN = 0;
    int OperateType = 0;  // the uploader's, handed on unchanged
    std::vector<KvDOMAIN::Scene> SceneList;
};

struct EmergencyResponseCmd {
    int CmdType = kCmdEmergencyResponse;
    char DeviceID[21] = {};
    int SN = 0;
    int Status = 0;
};

// The new password travels as the caller gives it; nothing in the codec logs it.
struct ChangePWRequestCmd {
    int CmdType = kCmdChangePWRequest;
    char DeviceID[21] = {};
    int SN = 0;
    std::string Password;
};
