/*
 * Checks the mapping between command numbers and their texts in both directions against a table
 * written out by hand. The table drives the full two-way test, while the others probe its edges:
 * numbers with no text, texts that nearly match, and texts that are the beginning of longer ones.
 * A failed lookup has a fixed result on each side, the empty string for a number and -1 for a
 * text. The last test ties a few named constants to the same texts.
 */
#include "Signalling/Codec/CmdType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The whole table as the platform documents it, kept apart from the codec's own copy.
const std::vector<std::pair<int, std::string>> kTable = {
    {1, "CommonMsgNotify"}, {2, "MediaStatus"}, {3, "DeviceControl"}, {4, "Keepalive"},
    {5, "DeviceStatus"}, {6, ""}, {7, "RecordInfo"}, {8, "RecordMark"}, {9, "Catalog"},
    {10, ""}, {11, "StatusSubscribe"}, {12, "SceneCatalog"}, {13, "Scene"},
    {14, "SceneCamera"}, {15, "CustomGroupCatalog"}, {16, "CustomGroup"},
    {17, "CustomGroupCamera"}, {18, "CustomGroupTempCatalog"}, {19, "CustomGroupTemp"},
    {20, "AssetCatalog"}, {21, "DecoderCatalog"}, {22, "Decoder"}, {23, "DecOutChannCatalog"},
    {24, "DecStrategyCatalog"}, {25, "DecStrategy"}, {26, "DecStrategySync"},
    {27, "SynRunningDecStrategy"}, {28, "UserIDInfo"}, {29, "PrivilegeCatalog"},
    {30, "CameraList"}, {31, "DepartmentList"}, {32, "SubscribeDecWall"},
    {33, "ServiceImplAddrInfo"}, {34, "WebServiceInfoResponse"}, {35, "MonitorWallList"},
    {36, "VodAlarmInfo"}, {37, "ClientTriggerInfo"}, {38, "RecordTriggerInfo"},
    {39, "GrabDevice"}, {40, "LockStream"}, {41, "LockStreamNotify"},
    {42, "ClientUserReLogin"}, {43, "EmergencyRequest"}, {44, "EmergencyResponse"},
    {45, "ChangePWRequest"}, {46, "ChangePWResponse"}, {47, "DeviceOnOffStatusList"},
    {48, "AddDecStrategy"}, {49, "AddSpecDecOutTour"}, {50, "AddSpecDecDisTourList"},
    {51, "ReplaceSpecDecDisTourList"}, {52, "AddDecStrategyByID"},
    {53, "AddSpecDecOutTourByID"}, {54, "AddSpecDecDisTourListByID"},
    {55, "ReplaceSpecDecDisTourListByID"}, {56, "DelDecStrategy"}, {57, "DelSpecDecOutTour"},
    {58, "DelSpecDecDisTourList"}, {59, "UpdateDecOutStrategyPos"},
    {60, "SetSpecDecDisStrategyAutoDec"}, {61, "ResponseStatus"},
    {62, "UpdateRTStreamLevelNotify"}, {63, "DataUpdateNotify"}, {64, "DataUpdateQuery"},
    {65, "DataUpdateResponse"}, {66, "DeviceInfoSyncQuery"}, {67, "DeviceInfoSyncResponse"},
    {68, "DeviceInfoSyncResponseEx"}, {69, "CommonQuery"}, {70, "CommonResponse"},
    {71, "CommonNotify"}, {72, "LoginQuery"}, {73, "LoginResponse"}, {74, "LogoutNotify"},
    {75, "ExceptionNotify"}, {76, "HeartQuery"}, {77, "HeartResponse"}, {78, "HeartNotify"},
    {79, "ServerStatus"}, {80, "ServiceImplStatus"}, {81, "ServiceProcStatus"},
    {82, "UserStatus"}, {83, "FlushCameraStatus"}, {84, "FlushEncoderStatus"},
    {85, "FlushDecoderStatus"}, {86, "FlushServerStatus"}, {87, "FlushServiceImplStatus"},
    {88, "FlushServiceProcStatus"}, {89, "FlushUserStatus"}, {90, "RestartEncoder"},
    {91, "RestartDecoder"}, {92, "RestartServer"}, {93, "RestartServiceProc"},
    {94, "SubscribeServerResMonitorInfo"}, {95, "SubscribeServiceImplResMonitorInfo"},
    {96, "SubscribeServiceImplMonitorInfo"}, {97, "ServerResMonitorInfo"},
    {98, "ServiceImplResMonitorInfo"}, {99, "ForceUserOffline"}, {100, "GatewayIDNotify"},
    {101, "ServerTiming"}, {102, "DeviceTiming"}, {103, "ForceCloseStreamNotify"},
    {104, "RealPlay"}, {105, "RealStop"}, {106, "PTZControl"}, {107, "PTZPreset"},
    {108, "PTZCruise"}, {109, "PTZTrack"}, {110, "PTZScan"}, {111, ""},
    {112, "SubscribeGPSInfo"}, {113, "NotifyGPSInfo"},
};

TEST(CmdTypeTest, EveryValueMapsBothWays) {
    // Stops the test if a row was lost or doubled, since the loop can only check the rows that are
    // there.
    ASSERT_EQ(kTable.size(), 113u);
    for (const auto& [value, text] : kTable) {
        EXPECT_EQ(CmdTypeToString(value), text) << value;
        // Rows 6, 10 and 111 have no text and cannot be mapped back: the empty string reads as -1,
        // not as one of the three.
        if (!text.empty()) {
            EXPECT_EQ(StringToCmdType(text.c_str()), value) << text;
        }
    }
}

TEST(CmdTypeTest, ValuesWithoutTextGiveTheEmptyString) {
    // The three gaps inside the table come first, then its borders, 0 and 114, and values far
    // outside. The last one is the smallest int, written as a subtraction because 2147483648 does
    // not fit an int before the minus is applied.
    for (int value : {6, 10, 111, 0, -1, 114, 1000000, -2147483647 - 1}) {
        EXPECT_EQ(CmdTypeToString(value), "") << value;
    }
}

TEST(CmdTypeTest, TextsMatchOnlyWholeAndInTheirOwnCase) {
    // Covers one character too many, one too few, other case, and a blank at either end; no
    // trimming or case folding may take place.
    for (const char* text : {"CatalogX", "catalog", "CATALOG", "", " Catalog", "Catalog ",
                             "Catalo"}) {
        // The quotes make a leading or trailing blank visible in the failure message.
        EXPECT_EQ(StringToCmdType(text), -1) << '"' << text << '"';
    }
    // A null pointer counts as an unknown text and must not be dereferenced.
    EXPECT_EQ(StringToCmdType(nullptr), -1);
}

TEST(CmdTypeTest, TextsThatBeginAlikeAreToldApart) {
    // A lookup that compared just the beginning could give 13 for "SceneCamera", because "Scene"
    // is a prefix of it; the right answer is 14.
    const std::vector<std::pair<const char*, int>> cases = {
        {"SceneCatalog", 12}, {"Scene", 13}, {"SceneCamera", 14},
        {"CustomGroupCatalog", 15}, {"CustomGroup", 16}, {"CustomGroupCamera", 17},
        {"DeviceInfoSyncResponse", 67}, {"DeviceInfoSyncResponseEx", 68},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StringToCmdType(text), value) << text;
}

TEST(CmdTypeTest, NamedValuesAgreeWithTheTable) {
    EXPECT_EQ(CmdTypeToString(kCmdKeepalive), "Keepalive");
    EXPECT_EQ(CmdTypeToString(kCmdNotifyGPSInfo), "NotifyGPSInfo");
    // This constant exists without a text, so a message carrying it cannot be recognised by its
    // CmdType text.
    EXPECT_EQ(CmdTypeToString(kCmdCommonSubscribePreset), "");
}

}  // namespace
