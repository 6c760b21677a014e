// The catalog queries and the wall, group, asset, privilege and device-information answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/AssetResponseCmdXML.h"
#include "Signalling/Codec/CustomGroupResponseCmdXML.h"
#include "Signalling/Codec/DeviceDirInfoQueryCmdXML.h"
#include "Signalling/Codec/DeviceInfoSyncQueryCmdXML.h"
#include "Signalling/Codec/DeviceInfoSyncResponseCmdXML.h"
#include "Signalling/Codec/MonitorWallResponseCmdXML.h"
#include "Signalling/Codec/PrivilegeResponseCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Covers the directory and sync queries together with the answers that carry walls, groups,
// assets, privileges and device information. Most tests write a filled struct and then either
// compare the text or parse it again and compare the fields. The helper here builds a device code
// from its four parts, which the directory query joins into one DeviceID on writing and splits
// again on reading. The messages differ in whether an empty list is written, whether a list
// carries Num, and how Num is counted, so a rule seen in one should not be carried over to
// another.
DeviceCode Code(const char* center, const char* industry, int type, const char* serial) {
    DeviceCode code;
    CopyText(code.CenterCode, center);
    CopyText(code.IndustryCode, industry);
    code.TypeCode = type;
    CopyText(code.SerialNo, serial);
    return code;
}

// The header is fixed to CameraList and SN 3, so a query compared with this body must set both.
// DeviceID is not part of it and belongs in the children.
std::string DirQuery(const std::string& children) {
    return std::string(kFullDecl) + "<Query><CmdType>CameraList</CmdType><SN>3</SN>" + children +
           "</Query>";
}

TEST(ResourceCatalogMessagesTest, DirectoryQueryJoinsTheDeviceCode) {
    DeviceDirInfoQueryCmd query;
    query.CmdType = kCmdCameraList;
    query.SN = 3;
    // The parts are joined without separators: 8 + 2 + 3 + 7 characters make the 20 of the
    // DeviceID.
    query.DeviceID = Code("12345678", "90", 131, "4567890");
    EXPECT_EQ(WriteBody<DeviceDirInfoQueryCmdXML>(query),
              DirQuery("<DeviceID>12345678901314567890</DeviceID>"));

    // The flags decide here as well: EndTime is flagged but empty, so its element is written
    // without text.
    query.HasStartTime = true;
    query.StartTime = "2015-01-01T00:00:00";
    query.HasEndTime = true;
    EXPECT_EQ(WriteBody<DeviceDirInfoQueryCmdXML>(query),
              DirQuery("<DeviceID>12345678901314567890</DeviceID><StartTime>2015-01-01T00:00:00"
                       "</StartTime><EndTime></EndTime>"));

    // Starting from a fresh query clears the time flags set above, which would otherwise add their
    // elements, so CmdType and SN have to be set again.
    query = DeviceDirInfoQueryCmd();
    query.CmdType = kCmdCameraList;
    query.SN = 3;
    // Type 7 has a single digit, so the parts come to 8 + 2 + 1 + 7 = 18 characters. The type is
    // not padded to 007; the DeviceID is written empty instead of short.
    query.DeviceID = Code("12345678", "90", 7, "4567890");
    EXPECT_EQ(WriteBody<DeviceDirInfoQueryCmdXML>(query), DirQuery("<DeviceID></DeviceID>"));
    query.DeviceID = DeviceCode();
    EXPECT_EQ(WriteBody<DeviceDirInfoQueryCmdXML>(query), DirQuery("<DeviceID></DeviceID>"));
}

TEST(ResourceCatalogMessagesTest, DirectoryQuerySplitsCodesOfTwentyAtMost) {
    // The split goes by position: the first 8 characters are the center, the next 2 the industry,
    // the next 3 the type as a number, and the last 7 the serial. The command name is also turned
    // back into its constant.
    const DeviceDirInfoQueryCmd full =
        ReadOrFail<DeviceDirInfoQueryCmdXML>(DirQuery("<DeviceID>12345678901314567890</DeviceID>"));
    EXPECT_STREQ(full.DeviceID.CenterCode, "12345678");
    EXPECT_STREQ(full.DeviceID.IndustryCode, "90");
    EXPECT_EQ(full.DeviceID.TypeCode, 131);
    EXPECT_STREQ(full.DeviceID.SerialNo, "4567890");
    EXPECT_EQ(full.CmdType, kCmdCameraList);
    EXPECT_FALSE(full.HasStartTime);

    // 19 bytes store the all-zero code, written back as an empty DeviceID.
    const DeviceDirInfoQueryCmd shorter =
        ReadOrFail<DeviceDirInfoQueryCmdXML>(DirQuery("<DeviceID>1234567890131456789</DeviceID>"));
    // The split is all or nothing: the first eight digits would have made a full center code, yet
    // none of them are kept.
    EXPECT_STREQ(shorter.DeviceID.CenterCode, "");
    EXPECT_EQ(shorter.DeviceID.TypeCode, 0);
    EXPECT_EQ(WriteBody<DeviceDirInfoQueryCmdXML>(shorter), DirQuery("<DeviceID></DeviceID>"));
}

// Reading sets a Has flag when it accepts the value, so a parsed directory query can be written
// again with its times. At 65 bytes the EndTime is refused, leaving both the text empty and the
// flag clear. The body has no DeviceID, and the read still succeeds.
TEST(ResourceCatalogMessagesTest, DirectoryQueryTakesTimesOfSixtyFourAtMost) {
    const DeviceDirInfoQueryCmd read = ReadOrFail<DeviceDirInfoQueryCmdXML>(
        DirQuery("<StartTime>" + std::string(64, '1') + "</StartTime><EndTime>" +
                 std::string(65, '2') + "</EndTime>"));
    EXPECT_TRUE(read.HasStartTime);
    EXPECT_EQ(read.StartTime, std::string(64, '1'));
    EXPECT_FALSE(read.HasEndTime);
    EXPECT_EQ(read.EndTime, "");
}

TEST(ResourceCatalogMessagesTest, SyncQueryListsIdentifiersWithoutItems) {
    DeviceInfoSyncQueryCmd query;
    query.SyncDirection = 1;
    query.DeviceType = 132;
    // The empty identifier in the middle must keep its place. It is written as an empty DeviceID
    // and read back as an empty string, so the list still has three entries.
    query.DeviceList = {"A", "", "C"};
    const std::string body = WriteBody<DeviceInfoSyncQueryCmdXML>(query);
    EXPECT_EQ(body, std::string(kShortDecl) +
                        "<Query><CmdType>DeviceInfoSyncQuery</CmdType><SN>0</SN><SyncDirection>1"
                        "</SyncDirection><DeviceType>132</DeviceType><DeviceList><DeviceID>A"
                        "</DeviceID><DeviceID></DeviceID><DeviceID>C</DeviceID></DeviceList>"
                        "</Query>");
    EXPECT_EQ(ReadOrFail<DeviceInfoSyncQueryCmdXML>(body).DeviceList, query.DeviceList);

    // Without identifiers the DeviceList element is left out entirely.
    query.DeviceList.clear();
    EXPECT_EQ(WriteBody<DeviceInfoSyncQueryCmdXML>(query).find("DeviceList"), std::string::npos);
    // Only DeviceID elements directly under DeviceList are read. One nested in an Item, as other
    // lists have it, is ignored, and the read still succeeds with an empty list.
    const DeviceInfoSyncQueryCmd wrapped = ReadOrFail<DeviceInfoSyncQueryCmdXML>(
        "<Query><DeviceList><Item><DeviceID>A</DeviceID></Item></DeviceList></Query>");
    EXPECT_TRUE(wrapped.DeviceList.empty());
}

TEST(ResourceCatalogMessagesTest, SyncAnswerCarriesDevicesWithoutNum) {
    // An untouched answer has Status -1, and that value is written out. Code that reports 0 must
    // therefore set it, as the next step does.
    EXPECT_EQ(WriteDefaultBody<DeviceInfoSyncResponseCmdXML>(),
              std::string(kShortDecl) +
                  "<Response><CmdType>DeviceInfoSyncResponseEx</CmdType><SN>0</SN>"
                  "<Status>-1</Status></Response>");
    DeviceInfoSyncResponseCmd answer;
    answer.Status = 0;
    KvDOMAIN::DeviceSyncInfo device;
    // Thirty characters come through unchanged, so this DeviceID is not held to the twenty of a
    // joined device code.
    device.DeviceID = std::string(30, '9');
    device.DeviceName = "大门";
    device.DeviceType = 131;
    answer.DeviceList = {device};
    const std::string body = WriteBody<DeviceInfoSyncResponseCmdXML>(answer);
    EXPECT_NE(body.find("<Status>0</Status><DeviceList><Item><DeviceID>" + device.DeviceID +
                        "</DeviceID><DeviceName>" + device.DeviceName +
                        "</DeviceName><DeviceType>131</DeviceType></Item></DeviceList>"),
              std::string::npos);
    const DeviceInfoSyncResponseCmd read = ReadOrFail<DeviceInfoSyncResponseCmdXML>(body);
    ASSERT_EQ(read.DeviceList.size(), 1u);
    EXPECT_EQ(read.DeviceList[0].DeviceID, device.DeviceID);
    EXPECT_EQ(read.DeviceList[0].DeviceName, device.DeviceName);
    EXPECT_EQ(read.DeviceList[0].DeviceType, 131);
    EXPECT_EQ(read.Status, 0);

    // Missing elements fall back to defaults: the device gets type 0, while the answer's Status
    // becomes -1 and so cannot be mistaken for a reported 0.
    const DeviceInfoSyncResponseCmd bare = ReadOrFail<DeviceInfoSyncResponseCmdXML>(
        "<Response><DeviceList><Item><DeviceName>n</DeviceName></Item></DeviceList></Response>");
    ASSERT_EQ(bare.DeviceList.size(), 1u);
    EXPECT_EQ(bare.DeviceList[0].DeviceType, 0);
    EXPECT_EQ(bare.Status, -1);
}

// The group and asset answers drop an empty list, but the privilege answer keeps its list with Num
// 0 and puts ResourceType before it. The shared header also shows that SumNum is written when it
// is 0.
TEST(ResourceCatalogMessagesTest, EmptyAnswersLeaveTheirListOutButPrivilegesDoNot) {
    const std::string head = "<SN>0</SN><DeviceID></DeviceID><SumNum>0</SumNum>";
    EXPECT_EQ(WriteDefaultBody<CustomGroupResponseCmdXML>(),
              std::string(kFullDecl) + "<Response><CmdType>CustomGroupCatalog</CmdType>" + head +
                  "</Response>");
    EXPECT_EQ(WriteDefaultBody<AssetResponseCmdXML>(),
              std::string(kFullDecl) + "<Response><CmdType>AssetCatalog</CmdType>" + head +
                  "</Response>");
    EXPECT_EQ(WriteDefaultBody<PrivilegeResponseCmdXML>(),
              std::string(kFullDecl) + "<Response><CmdType>PrivilegeCatalog</CmdType>" + head +
                  "<ResourceType>0</ResourceType><PrivilegeList Num=\"0\" /></Response>");
}

TEST(ResourceCatalogMessagesTest, WallAnswerReadsItsWalls) {
    MonitorWallResponseCmd answer;
    CopyText(answer.DeviceID, "34020000002000000001");
    // SumNum is set to 4 while two walls are carried, so the two numbers can be told apart after
    // reading: Num follows the list and SumNum keeps what was stored.
    answer.SumNum = 4;
    answer.ErrorCode = 7;
    answer.ErrorInfo = "部分";
    KvDOMAIN::MonitorWall wall;
    CopyText(wall.MonitorWallID, "W1");
    // A name of 300 characters must come back without being shortened.
    wall.MonitorWallName = std::string(300, 'n');
    wall.MonitorWallLength = 4;
    wall.MonitorWallWidth = 3;
    wall.MonitorWallXScreenNum = 2;
    wall.MonitorWallYScreenNum = 1;
    answer.MonitorWallList = {wall, wall};
    const MonitorWallResponseCmd read =
        ReadOrFail<MonitorWallResponseCmdXML>(WriteBody<MonitorWallResponseCmdXML>(answer));
    EXPECT_EQ(read.Num, 2);
    EXPECT_EQ(read.SumNum, 4);
    EXPECT_EQ(read.ErrorCode, 7);
    EXPECT_EQ(read.ErrorInfo, answer.ErrorInfo);
    EXPECT_STREQ(read.DeviceID, answer.DeviceID);
    ASSERT_EQ(read.MonitorWallList.size(), 2u);
    EXPECT_EQ(read.MonitorWallList[1].MonitorWallName, wall.MonitorWallName);
    EXPECT_TRUE(read.MonitorWallList[1] == wall);
}

TEST(ResourceCatalogMessagesTest, GroupAnswerCountsGroupsAndCameras) {
    CustomGroupResponseCmd answer;
    CustomGroupInfo info;
    info.Groups.resize(2);
    CopyText(info.Groups[1].GroupId, "G2");
    info.GroupCameras.resize(3);
    CopyText(info.GroupCameras[2].CameraId, "C3");
    // The second entry has neither groups nor cameras. It is written as a bare Item without inner
    // lists and must still be read as an entry of its own, or later entries would shift.
    answer.CustomGroupInfoList = {info, CustomGroupInfo()};
    const std::string body = WriteBody<CustomGroupResponseCmdXML>(answer);
    EXPECT_NE(body.find("<CustomGroupInfoList Num=\"2\"><Item><CustomGroupList Num=\"2\"><Item>"),
              std::string::npos);
    EXPECT_NE(body.find("</CustomGroupList><CustomGroupCameraList Num=\"3\"><Item>"),
              std::string::npos);
    EXPECT_NE(body.find("</CustomGroupCameraList></Item><Item /></CustomGroupInfoList>"),
              std::string::npos);
    const CustomGroupResponseCmd read = ReadOrFail<CustomGroupResponseCmdXML>(body);
    // Num adds up the groups and cameras of all entries: 2 + 3 from the first and 0 from the
    // second make 5. The list's own Num attribute counts the entries instead and is 2.
    EXPECT_EQ(read.Num, 5);
    ASSERT_EQ(read.CustomGroupInfoList.size(), 2u);
    EXPECT_STREQ(read.CustomGroupInfoList[0].Groups[1].GroupId, "G2");
    EXPECT_STREQ(read.CustomGroupInfoList[0].GroupCameras[2].CameraId, "C3");
    EXPECT_TRUE(read.CustomGroupInfoList[1].Groups.empty());
}

TEST(ResourceCatalogMessagesTest, PrivilegeAnswerNeverReadsItsResourceType) {
    PrivilegeResponseCmd answer;
    answer.ResourceType = 6;
    KvDOMAIN::Purview purview;
    purview.PurviewType = 3;
    purview.RessourceID = "R1";
    // The flags are written as a row of digits in index order, so setting index 2 gives "001000",
    // and reading puts the 1 back at the same index.
    purview.PurviewCode.Flags[2] = 1;
    answer.PrivilegeList = {purview};
    const std::string body = WriteBody<PrivilegeResponseCmdXML>(answer);
    EXPECT_NE(body.find("<ResourceType>6</ResourceType><PrivilegeList Num=\"1\"><Item>"
                        "<RessourceID>R1</RessourceID><PurviewType>3</PurviewType><PurviewCode>"
                        "001000</PurviewCode></Item></PrivilegeList>"),
              std::string::npos);
    const PrivilegeResponseCmd read = ReadOrFail<PrivilegeResponseCmdXML>(body);
    // The body carries ResourceType 6, but the parsed answer keeps the default 0. A caller that
    // needs the type cannot get it from the parsed struct, and writing that struct again would
    // send 0.
    EXPECT_EQ(read.ResourceType, 0);
    EXPECT_EQ(read.Num, 1);
    EXPECT_EQ(read.PrivilegeList[0].PurviewCode.Flags[2], 1);
}

// The asset is compared as a whole with its own equality operator, so a field that operator covers
// would fail here if it were lost or changed on the way. Num is not set before writing and comes
// back as 1, the number of assets.
TEST(ResourceCatalogMessagesTest, AssetAnswerReadsBackWhatItWrites) {
    AssetResponseCmd answer;
    KvDOMAIN::AssetInfo asset;
    CopyText(asset.AssetID, "A1");
    CopyText(asset.DeviceID, "34020000001320000001");
    asset.AssetType = 2;
    CopyText(asset.AssetMode, "DS-2CD");
    CopyText(asset.DepartmentId, "D1");
    CopyText(asset.AssetAdministratorID, "U1");
    CopyText(asset.InstalPlace, "北门");
    asset.InstalTime = "2014-05-06";
    asset.PrincipalName = "张三";
    CopyText(asset.PrincipalPhoneNum, "13800000000");
    asset.Status = 1;
    answer.AssetList = {asset};
    const AssetResponseCmd read =
        ReadOrFail<AssetResponseCmdXML>(WriteBody<AssetResponseCmdXML>(answer));
    ASSERT_EQ(read.AssetList.size(), 1u);
    EXPECT_TRUE(read.AssetList[0] == asset);
    EXPECT_EQ(read.Num, 1);
}

}  // namespace
