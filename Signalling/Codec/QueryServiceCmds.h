#pragma once
// Command records of the data-update and catalogue queries, the service address answers,
// the stream lock, the password-change answer and the generic status answer.
#include <string>

#include "Common/Domain/NoticeRecords.h"
#include "Signalling/Codec/CmdType.h"

// Sent as "DataUpdateQuery".
struct CommonQueryCmd {
    int CmdType = kCmdCommonQuery;
    int SN = 0;
    int Type = 0;
    std::string ID;
};

// The one body of eight catalogue and status queries; the preset 0 has no text.
struct InfoQueryCmd {
    int CmdType = 0;
    int SN = 0;
    int SubType = 0;
    char DeviceID[21] = {};
};

struct WebServiceImplInfoResponseCmd {
    int CmdType = kCmdWebServiceInfoResponse;
    int SN = 0;
    char DeviceID[21] = {};
    KvDOMAIN::WebServiceImplInfo Info;  // its DeviceID does not travel
};

struct ServiceImplAddrInfoResponseCmd {
    int CmdType = kCmdServiceImplAddrInfo;
    int SN = 0;
    char DeviceID[21] = {};
    KvDOMAIN::ServiceImplInfo Info;
};

// Locks (Enable) or releases a live stream inside its media call.
struct LockStreamCmd {
    int CmdType = kCmdLockStream;
    int SN = 0;
    long Handle = -1;
    bool Enable = false;
};

struct ChangePWResponseCmd {
    int CmdType = kCmdChangePWResponse;
    char DeviceID[21] = {};
    int SN = 0;
    bool Enable = false;  // the outcome of the change
};

// Ends a request: Status is the result code the waiting request receives.
struct ResponseStatusCmd {
    int CmdType = kCmdResponseStatus;
    int SN = 0;
    int Status = -1;
    std::string Info;
};
