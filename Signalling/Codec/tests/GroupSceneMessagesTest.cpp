// The custom-group upload, the scene catalogue answer and the template catalogue answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CustomGroupOperateCmdXML.h"
#include "Signalling/Codec/CustomGroupTempCatalogResponseCmdXML.h"
#include "Signalling/Codec/SceneResponseCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"
#include "Signalling/Codec/tests/SampleRecords.h"

namespace {

// Drives three message classes in both directions: default or hand-built records are written and
// compared with exact text, and hand-written bodies are read into records whose fields and counts
// are checked. Writing goes through WriteDefaultBody and WriteBody, reading through ReadOrFail, or
// through ReadBody where a refusal is expected. The rule that runs through the reading tests is
// that a record's Num comes from the items found in the body, not from a Num attribute or a SumNum
// element. The constant is the run of empty head elements that the two catalogue answers have in
// common.
const char kCatalogHead[] = "<SN>0</SN><DeviceID></DeviceID><SumNum>0</SumNum>";

TEST(GroupSceneMessagesTest, EmptyListsEndTheBodiesAsTheirTablesSay) {
    // The upload puts OperateType between SN and DeviceID, so its head is spelled out instead of
    // using kCatalogHead.
    EXPECT_EQ(WriteDefaultBody<CustomGroupOperateCmdXML>(),
              std::string(kFullDecl) +
                  "<Upload><CmdType>CustomGroup</CmdType><SN>0</SN><OperateType>0</OperateType>"
                  "<DeviceID></DeviceID><SumNum>0</SumNum></Upload>");
    EXPECT_EQ(WriteDefaultBody<SceneResponseCmdXML>(),
              std::string(kFullDecl) + "<Response><CmdType>SceneCatalog</CmdType>" + kCatalogHead +
                  "</Response>");
    // An empty template list is still written, as an element with Num 0, while the empty scene
    // list above is left out altogether. The two answers also start with different declarations.
    EXPECT_EQ(WriteDefaultBody<CustomGroupTempCatalogResponseCmdXML>(),
              std::string(kShortDecl) + "<Response><CmdType>CustomGroupTempCatalog</CmdType>" +
                  kCatalogHead + "<GroupTempList Num=\"0\" /></Response>");
    // The body written from an empty record has no CustomGroupList, and reading it must give an
    // empty list and a count of 0 instead of failing.
    const CustomGroupOperateCmd upload =
        ReadOrFail<CustomGroupOperateCmdXML>(WriteDefaultBody<CustomGroupOperateCmdXML>());
    EXPECT_EQ(upload.Num, 0);
    EXPECT_TRUE(upload.CustomGroupList.empty());
}

TEST(GroupSceneMessagesTest, ASceneEntryWritesOnlyTheListsItHas) {
    SceneResponseCmd answer;
    SceneInfo scenes;
    scenes.Scenes = {samples::Scene("S1"), samples::Scene("S2")};
    SceneInfo cameras;
    cameras.SceneCameras = {samples::SceneCamera("S1", 3)};
    // The third entry has neither scenes nor cameras. It still counts towards Num="3" and is
    // written as a bare <Item />.
    answer.SceneInfoList = {scenes, cameras, SceneInfo()};
    const std::string body = WriteBody<SceneResponseCmdXML>(answer);
    EXPECT_NE(body.find("<SceneInfoList Num=\"3\"><Item><Scene Num=\"2\"><Item><SceneId>S1"
                        "</SceneId><RemarkName>场景</RemarkName><ViewMode>4</ViewMode>"
                        "<Description>scene</Description></Item><Item><SceneId>S2</SceneId>"),
              std::string::npos)
        << body;
    // This text starts where the second scene closes, so it also shows that the camera entry has
    // no Scene element and that nothing follows the list.
    EXPECT_NE(body.find("</Item></Scene></Item><Item><SceneCameraList Num=\"1\"><Item><SceneId>"
                        "S1</SceneId><CameraId>34020000001320000001</CameraId><RemarkName>枪机"
                        "</RemarkName><ViewIndex>3</ViewIndex><Description>d</Description>"
                        "</Item></SceneCameraList></Item><Item /></SceneInfoList></Response>"),
              std::string::npos)
        << body;
}

TEST(GroupSceneMessagesTest, SceneAnswerCountsScenesAndCamerasInAnyOrder) {
    std::string scenes;
    for (int i = 0; i < 3; ++i) scenes += "<Item><SceneId>S</SceneId></Item>";
    std::string cameras;
    for (int i = 0; i < 4; ++i) {
        cameras += "<Item><ViewIndex>" + std::to_string(i) + "</ViewIndex></Item>";
    }
    // The Num attributes are wrong on purpose: 9 for two entries and 1 for three scenes, and the
    // camera list has none. The second entry also puts its cameras before its scenes, and both
    // lists must still be read.
    const SceneResponseCmd answer = ReadOrFail<SceneResponseCmdXML>(
        "<Response><SceneInfoList Num=\"9\"><Item><Scene Num=\"1\">" + scenes +
        "</Scene></Item><Item><SceneCameraList>" + cameras +
        "</SceneCameraList><Scene><Item>"
        "<ViewMode>x</ViewMode></Item></Scene></Item></SceneInfoList></Response>");
    ASSERT_EQ(answer.SceneInfoList.size(), 2u);
    EXPECT_EQ(answer.SceneInfoList[0].Scenes.size(), 3u);
    ASSERT_EQ(answer.SceneInfoList[1].SceneCameras.size(), 4u);
    EXPECT_EQ(answer.SceneInfoList[1].SceneCameras[3].ViewIndex, 3);
    ASSERT_EQ(answer.SceneInfoList[1].Scenes.size(), 1u);
    EXPECT_EQ(answer.SceneInfoList[1].Scenes[0].ViewMode, 0);
    EXPECT_STREQ(answer.SceneInfoList[1].Scenes[0].Description, "");
    // Num adds up the scenes and cameras of all entries: 3 in the first, then 4 cameras and 1
    // scene in the second, which makes 8. It is neither the 2 entries nor the 9 of the attribute.
    EXPECT_EQ(answer.Num, 8);
    // Without the list the count stays as it was.
    EXPECT_EQ(ReadOrFail<SceneResponseCmdXML>("<Response><SumNum>4</SumNum></Response>").Num, 0);
}

TEST(GroupSceneMessagesTest, GroupsAndTemplatesAreCountedAsRead) {
    // The list claims ten groups and holds two. The empty second Item counts as a group too, so
    // Num becomes 2.
    const CustomGroupOperateCmd upload = ReadOrFail<CustomGroupOperateCmdXML>(
        "<Upload><OperateType>2</OperateType><CustomGroupList Num=\"10\"><Item><GroupId>G1"
        "</GroupId><Name>" +
        std::string(40, 'n') +
        "</Name></Item><Item/></CustomGroupList>"
        "</Upload>");
    EXPECT_EQ(upload.OperateType, 2);
    EXPECT_EQ(upload.Num, 2);
    EXPECT_STREQ(upload.CustomGroupList[0].GroupId, "G1");
    EXPECT_STREQ(upload.CustomGroupList[0].Name, "");  // longer than its 36 bytes
    const CustomGroupTempCatalogResponseCmd answer =
        ReadOrFail<CustomGroupTempCatalogResponseCmdXML>(
            "<Response><GroupTempList><Item><DeviceID>T1</DeviceID><Name>模板</Name></Item>"
            "</GroupTempList></Response>");
    EXPECT_EQ(answer.Num, 1);
    EXPECT_STREQ(answer.GroupTempList[0].Name, "模板");
    // The upload is read from an Upload root, so a well-formed body with a Response root is
    // refused.
    CustomGroupOperateCmd refused;
    EXPECT_FALSE(ReadBody<CustomGroupOperateCmdXML>("<Response/>", refused));
}

}  // namespace
