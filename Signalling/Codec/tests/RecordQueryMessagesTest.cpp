// The recording search and the mark, scene-camera and group-camera uploads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CustomGroupCameraOperateCmdXML.h"
#include "Signalling/Codec/RecordInfoQueryCmdXML.h"
#include "Signalling/Codec/RecordMarkOperationCmdXML.h"
#include "Signalling/Codec/SceneCameraOperateCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Pins down the XML of the recording search and of three uploads: record marks, scene cameras and
// group cameras. The search tests write a struct and compare it with a body built by the helper
// here, or parse such a body and look at the struct. Has flags decide which search conditions are
// written, but reading does not set them, so the two directions are not symmetrical. The upload
// tests cover element order, what becomes of an empty list, and how the item count is found.
std::string QueryBody(const std::string& children) {
    return std::string(kFullDecl) + "<Query><CmdType>RecordInfo</CmdType><SN>0</SN><DeviceID>" +
           kId + "</DeviceID>" + children + "</Query>";
}

// Sets nothing but the DeviceID, leaving SN at 0 and every Has flag clear, so the result matches
// the fixed header in QueryBody. A test then adds just the fields it is about.
RecordInfoQueryCmd Query() {
    RecordInfoQueryCmd query;
    CopyText(query.DeviceID, kId);
    return query;
}

TEST(RecordQueryMessagesTest, SearchWritesOnlyTheConditionsItCarries) {
    RecordInfoQueryCmd query = Query();
    query.SearchTarget = 2;
    // StartTime and Type hold values but their flags are clear, so neither reaches the body.
    // SearchTarget has no flag and is written even when it is 0.
    query.StartTime = "not flagged";
    query.Type = {1};
    EXPECT_EQ(WriteBody<RecordInfoQueryCmdXML>(query),
              QueryBody("<SearchTarget>2</SearchTarget>"));

    query = Query();
    // The flag alone decides: with an empty StartTime the element is still written, just without
    // text.
    query.HasStartTime = true;
    EXPECT_EQ(WriteBody<RecordInfoQueryCmdXML>(query),
              QueryBody("<StartTime></StartTime><SearchTarget>0</SearchTarget>"));

    // HasStartTime is still set from the step above. With every flag on, the comparison fixes the
    // full element order, with SearchTarget between EndTime and FilePath. Secrecy is written as 0
    // because its flag is set, not because of its value.
    query.StartTime = "2015-01-02T03:04:05";
    query.HasEndTime = true;
    query.EndTime = "2015-01-02T04:04:05";
    query.HasFilePath = true;
    query.FilePath = "/rec/a.mp4";
    query.HasAddress = true;
    query.Address = "Gate";
    query.HasSecrecy = true;
    query.HasType = true;
    query.Type = {1, 2, 4};
    query.HasRecorderID = true;
    CopyText(query.RecorderID, "34020000002000000001");
    EXPECT_EQ(WriteBody<RecordInfoQueryCmdXML>(query),
              QueryBody("<StartTime>2015-01-02T03:04:05</StartTime><EndTime>2015-01-02T04:04:05"
                        "</EndTime><SearchTarget>0</SearchTarget><FilePath>/rec/a.mp4</FilePath>"
                        "<Address>Gate</Address><Secrecy>0</Secrecy><Type>manual,alarm,schedule"
                        "</Type><RecorderID>34020000002000000001</RecorderID>"));
}

// Values are looked up one by one and not treated as bits: 3 has no word and is skipped, although
// 1 and 2 both have one. For {3, 1} the result is "manual" with no leading comma, so separators
// must depend on the words already written and not on the position in the list. A list without any
// known value gives an empty element, while an empty list gives no element at all, even with the
// flag set.
TEST(RecordQueryMessagesTest, TypeJoinsOnlyValuesWithAWord) {
    const std::vector<std::pair<std::vector<int>, std::string>> cases = {
        {{1, 2, 4}, "<Type>manual,alarm,schedule</Type>"},
        {{7}, "<Type>all</Type>"},
        {{0}, "<Type>none</Type>"},
        {{1, 3}, "<Type>manual</Type>"},
        {{3, 1}, "<Type>manual</Type>"},
        {{3}, "<Type></Type>"},
        {{}, ""},
    };
    for (const auto& [types, element] : cases) {
        RecordInfoQueryCmd query = Query();
        query.HasType = true;
        query.Type = types;
        EXPECT_EQ(WriteBody<RecordInfoQueryCmdXML>(query),
                  QueryBody("<SearchTarget>0</SearchTarget>" + element))
            << element;
    }
}

// The text is split at commas and each piece must match a word exactly, without trimming or case
// folding. In "alarm, none" the second piece starts with a blank, so only 2 is stored, while
// "alarm,none" gives 2 and 0. Empty pieces and unknown words are skipped without failing the read,
// and the order of the words is kept.
TEST(RecordQueryMessagesTest, TypeReadsEveryKnownWordBetweenCommas) {
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"manual,alarm", {1, 2}},  {"all", {7}},          {"manual,,alarm", {1, 2}},
        {"Manual", {}},            {"alarm,none", {2, 0}}, {"alarm, none", {2}},
        {",schedule,", {4}},       {"x", {}},
    };
    for (const auto& [text, types] : cases) {
        const RecordInfoQueryCmd read =
            ReadOrFail<RecordInfoQueryCmdXML>(QueryBody("<Type>" + text + "</Type>"));
        EXPECT_EQ(read.Type, types) << text;
        // The values arrive but the flag stays clear, so code that wants to send a parsed query on
        // has to set HasType itself.
        EXPECT_FALSE(read.HasType);
    }
}

TEST(RecordQueryMessagesTest, SearchReadLeavesEveryFlagClear) {
    // The lengths sit on either side of the limits: 64 bytes of StartTime are kept whole, while 65
    // bytes of EndTime leave it empty. The RecorderID has 21 digits and is likewise stored as
    // empty, not shortened.
    const std::string body = QueryBody(
        "<StartTime>" + std::string(64, 'S') + "</StartTime><EndTime>" + std::string(65, 'E') +
        "</EndTime><SearchTarget>3</SearchTarget><FilePath>p</FilePath><Address>a</Address>"
        "<Secrecy>1</Secrecy><RecorderID>340200000020000000012</RecorderID>");
    const RecordInfoQueryCmd read = ReadOrFail<RecordInfoQueryCmdXML>(body);
    EXPECT_EQ(read.StartTime, std::string(64, 'S'));
    EXPECT_EQ(read.EndTime, "");
    EXPECT_EQ(read.SearchTarget, 3);
    EXPECT_EQ(read.FilePath, "p");
    EXPECT_EQ(read.Address, "a");
    EXPECT_EQ(read.Secrecy, 1);
    EXPECT_STREQ(read.RecorderID, "");
    EXPECT_STREQ(read.DeviceID, kId);
    for (bool flag : {read.HasStartTime, read.HasEndTime, read.HasFilePath, read.HasAddress,
                      read.HasSecrecy, read.HasType, read.HasRecorderID}) {
        EXPECT_FALSE(flag);
    }
    // Written again, the query carries its header and target only.
    EXPECT_EQ(WriteBody<RecordInfoQueryCmdXML>(read), QueryBody("<SearchTarget>3</SearchTarget>"));
}

TEST(RecordQueryMessagesTest, MarkUploadCarriesItsOperationBeforeTheSN) {
    RecordMarkOperationCmd upload;
    upload.OperateType = 2;
    upload.SN = 4;
    CopyText(upload.DeviceID, kId);
    // SumNum is independent of the list: 9 is written although one mark is carried. The mark's
    // times are free text too, so "s" and "e" pass through unchanged.
    upload.SumNum = 9;
    KvDOMAIN::RecordMark mark;
    CopyText(mark.MarkID, "M1");
    mark.MarkName = "gate";
    mark.CreateTime = "2015-01-01 00:00:00";
    CopyText(mark.CameraId, kId);
    mark.StartTime = "s";
    mark.EndTime = "e";
    mark.SearchTarget = 1;
    upload.RecordMarkList = {mark};
    EXPECT_EQ(WriteBody<RecordMarkOperationCmdXML>(upload),
              std::string(kShortDecl) +
                  "<Upload><CmdType>RecordMark</CmdType><OperateType>2</OperateType><SN>4</SN>"
                  "<DeviceID>" + kId + "</DeviceID><SumNum>9</SumNum><RecordMarkList Num=\"1\">"
                  "<Item><MarkID>M1</MarkID><MarkName>gate</MarkName><CreateTime>2015-01-01 "
                  "00:00:00</CreateTime><CameraId>" + kId + "</CameraId><StartTime>s</StartTime>"
                  "<EndTime>e</EndTime><SearchTarget>1</SearchTarget></Item></RecordMarkList>"
                  "</Upload>");
    // An empty list removes the whole RecordMarkList element instead of leaving one with Num 0.
    // SumNum is still written as 9.
    upload.RecordMarkList.clear();
    EXPECT_EQ(WriteBody<RecordMarkOperationCmdXML>(upload),
              std::string(kShortDecl) +
                  "<Upload><CmdType>RecordMark</CmdType><OperateType>2</OperateType><SN>4</SN>"
                  "<DeviceID>" + kId + "</DeviceID><SumNum>9</SumNum></Upload>");
}

TEST(RecordQueryMessagesTest, CameraUploadsCarryTheSNBeforeTheirOperation) {
    SceneCameraOperateCmd scene;
    scene.OperateType = 1;
    // Resizing adds default items, which shows that every child of an item is written even when it
    // is empty or 0.
    scene.SceneCameraList.resize(3);
    const std::string sceneBody = WriteBody<SceneCameraOperateCmdXML>(scene);
    // The body is cut where the list begins, so the header can be compared exactly and the items
    // checked separately below.
    EXPECT_EQ(sceneBody.substr(0, sceneBody.find("<SceneCameraList")),
              std::string(kFullDecl) +
                  "<Upload><CmdType>SceneCamera</CmdType><SN>0</SN><OperateType>1</OperateType>"
                  "<DeviceID></DeviceID><SumNum>0</SumNum>");
    EXPECT_NE(sceneBody.find("<SceneCameraList Num=\"3\"><Item><SceneId></SceneId><CameraId>"
                             "</CameraId><RemarkName></RemarkName><ViewIndex>0</ViewIndex>"
                             "<Description></Description></Item><Item>"),
              std::string::npos);

    CustomGroupCameraOperateCmd group;
    group.GroupCameraList.resize(1);
    EXPECT_EQ(WriteBody<CustomGroupCameraOperateCmdXML>(group),
              std::string(kFullDecl) +
                  "<Upload><CmdType>CustomGroupCamera</CmdType><SN>0</SN><OperateType>0"
                  "</OperateType><DeviceID></DeviceID><SumNum>0</SumNum><CustomGroupCameraList "
                  "Num=\"1\"><Item><CameraId></CameraId><Name></Name><ParentID></ParentID>"
                  "<Description></Description></Item></CustomGroupCameraList></Upload>");
}

// Num is worked out from the Item children found and the attribute is ignored: Num="5" with two
// items gives 2, and Num="0" with three gives 3. A child with another name is passed over without
// ending the count. SumNum, in contrast, is taken from its own element.
TEST(RecordQueryMessagesTest, UploadsCountTheItemsNotTheirNum) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"<SceneCameraList Num=\"5\"><Item/><Item><CameraId>C</CameraId></Item></SceneCameraList>",
         2},
        {"<SceneCameraList Num=\"0\"><Item/><Other/><Item/><Item/></SceneCameraList>", 3},
        {"<SceneCameraList/>", 0},
        {"", 0},
    };
    for (const auto& [list, count] : cases) {
        const SceneCameraOperateCmd read = ReadOrFail<SceneCameraOperateCmdXML>(
            "<Upload><CmdType>SceneCamera</CmdType><SumNum>7</SumNum>" + list + "</Upload>");
        EXPECT_EQ(read.Num, count) << list;
        EXPECT_EQ(read.SceneCameraList.size(), static_cast<size_t>(count)) << list;
        EXPECT_EQ(read.SumNum, 7);
    }
}

// The description is 128 bytes long and must come back whole, and the name holds multi-byte text.
// The same camera is listed twice, so both copies must survive without being merged. Num is not
// set before writing, yet it reads back as 2.
TEST(RecordQueryMessagesTest, UploadsReadBackWhatTheyWrite) {
    CustomGroupCameraOperateCmd group;
    CopyText(group.DeviceID, kId);
    group.SumNum = 2;
    group.OperateType = 3;
    group.SN = 11;
    KvDOMAIN::Group_Camera camera;
    CopyText(camera.CameraId, kId);
    CopyText(camera.Name, "门口");
    CopyText(camera.ParentID, "G1");
    CopyText(camera.Description, std::string(128, 'd'));
    group.GroupCameraList = {camera, camera};
    const CustomGroupCameraOperateCmd read =
        ReadOrFail<CustomGroupCameraOperateCmdXML>(WriteBody<CustomGroupCameraOperateCmdXML>(group));
    EXPECT_EQ(read.Num, 2);
    EXPECT_EQ(read.SumNum, 2);
    EXPECT_EQ(read.OperateType, 3);
    EXPECT_EQ(read.SN, 11);
    ASSERT_EQ(read.GroupCameraList.size(), 2u);
    EXPECT_TRUE(read.GroupCameraList[1] == camera);
}

}  // namespace
