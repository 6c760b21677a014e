/*
 * Holds the answers as plain data whose members all have defaults or start empty. The list answers
 * share one pattern: DeviceID, SumNum, Num and a vector of entries, while the user-identity answer
 * carries a single entry.
 */
#pragma once
// Command records of the catalog, user-identity, template, decoder-output and record-mark
// answers.
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/CatalogItem.h"
#include "Signalling/Codec/CmdType.h"
#include "Signalling/Codec/ListEntries.h"

// Sent as "CameraList" or "DepartmentList"; the preset 0 has no text.
struct DeviceDirInfoResponseCmd {
    // Starts at 0, unlike the other records here, because this one serves two lists: the sender
    // has to choose the type.
    int CmdType = 0;
    int SN = 0;
    // Room for 20 characters and the terminating zero.
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    std::vector<CatalogItem> DeviceList;
};

struct UserIDInfoResponseCmd {
    int CmdType = kCmdUserIDInfo;
    int SN = 0;
    KvDOMAIN::UserIDInfo UserIDInfo;
};

struct CustomGroupTempResponseCmd {
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;  // the entries read
    int CmdType = kCmdCustomGroupTemp;
    int SN = 0;
    std::vector<CustomGroupInfo> CustomGroupInfoList;
};

struct DecoderOutChannResponseCmd {
    int CmdType = kCmdDecOutChannCatalog;
    int SN = 0;
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    // Holds decoder output channels, not the CatalogItem entries found under the same name in
    // DeviceDirInfoResponseCmd.
    std::vector<KvDOMAIN::DecOutChann> DeviceList;
    int ErrorCode = 0;
    std::string ErrorInfo;
};

struct RecordMarkResponseCmd {
    int CmdType = kCmdRecordMark;
    int SN = 0;
    char DeviceID[21] = {};
    int SumNum = 0;
    int Num = 0;
    std::vector<KvDOMAIN::RecordMark> RecordMarkList;
};
