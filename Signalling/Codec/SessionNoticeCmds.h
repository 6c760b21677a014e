#pragma once
// Command records of the messages that keep a platform session going and of the small
// notices and answers beside it.
#include <string>

#include "Common/Domain/NoticeRecords.h"
#include "Signalling/Codec/CmdType.h"
#include "Signalling/Codec/ListEntries.h"

struct KeepAliveNotifyCmd {
    int CmdType = kCmdKeepalive;
    int SN = 0;
    char DeviceID[21] = {};
    int Status = 1;  // 1 "OK", 0 "ERROR"
};

struct UserIDInfoQueryCmd {
    int CmdType = kCmdUserIDInfo;
    int SN = 0;
};

struct ClientUserReLoginNotifyCmd {
    int CmdType = kCmdClientUserReLogin;
    char DeviceID[21] = {};
    int SN = 0;
    NamedValue ReLoginInfo;  // the address and port of the other login
};

struct ServiceImplAddrInfoQuestCmd {
    int CmdType = kCmdServiceImplAddrInfo;
    int SN = 0;
    int ServiceImplType = 0;
};

struct EmergencyRequestCmd {
    int CmdType = kCmdEmergencyRequest;
    char DeviceID[21] = {};
    int SN = 0;
    long Seconds = 0;
    bool Enable = false;
};

// Sent as "DataUpdateResponse" or "ForceCloseStreamNotify"; the preset names neither.
struct CommonResponseCmd {
    int CmdType = kCmdCommonResponse;
    int SN = 0;
    int Type = 0;  // negative: no "Type" element
    int Status = 0;
};

struct LockStreamNotifyCmd {
    int CmdType = kCmdLockStreamNotify;
    char DeviceID[21] = {};
    int SN = 0;
    long Handle = -1;  // the media call
    bool Enable = false;
};

// CmdType is the type of the messages subscribed to; 0 has no text.
struct MessageSubscribeCmd {
    int CmdType = 0;
    int SN = 0;
    char DeviceID[21] = {};
    int Enable = 0;
};

struct RecordTriggerInfoNotifyCmd {
    int CmdType = kCmdRecordTriggerInfo;
    char DeviceID[21] = {};
    int SN = 0;
    KvDOMAIN::RecordTriggerInfo Info;
};

// The receivers dispatch this notice on its own CmdType, so the record carries it.
struct UpdateRTStreamLevelNotifyCmd {
    int CmdType = kCmdUpdateRTStreamLevelNotify;
    int SN = 0;
    long Handle = 0;  // the stream's media handle
    int Level = 0;
};
