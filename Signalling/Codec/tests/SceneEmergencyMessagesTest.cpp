// The scene upload, the emergency answer and the password change.
#include <gtest/gtest.h>

#include <string>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/ChangePWRequestCmdXML.h"
#include "Signalling/Codec/EmergencyResponseCmdXML.h"
#include "Signalling/Codec/SceneOperateCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// A default upload pins the element order: OperateType comes after CmdType and SN and before
// DeviceID. Empty values still get their elements, but an empty scene list writes no SceneList at
// all.
TEST(SceneEmergencyMessagesTest, SceneUploadCarriesItsOperationThird) {
    SceneOperateCmd upload;
    upload.OperateType = 2;
    EXPECT_EQ(WriteBody<SceneOperateCmdXML>(upload),
              std::string(kFullDecl) +
                  "<Upload><CmdType>Scene</CmdType><SN>0</SN><OperateType>2</OperateType>"
                  "<DeviceID></DeviceID><SumNum>0</SumNum></Upload>");
    KvDOMAIN::Scene scene;
    CopyText(scene.SceneId, "S1");
    CopyText(scene.RemarkName, "四画面");
    scene.ViewMode = 4;
    upload.SceneList = {scene};
    const std::string body = WriteBody<SceneOperateCmdXML>(upload);
    // The Num attribute comes from the list, while SumNum stays at the 0 the caller left there.
    // The unset Description is written as an empty element, not dropped.
    EXPECT_NE(body.find("<SumNum>0</SumNum><SceneList Num=\"1\"><Item><SceneId>S1</SceneId>"
                        "<RemarkName>四画面</RemarkName><ViewMode>4</ViewMode><Description>"
                        "</Description></Item></SceneList></Upload>"),
              std::string::npos);
    const SceneOperateCmd read = ReadOrFail<SceneOperateCmdXML>(body);
    EXPECT_EQ(read.OperateType, 2);
    EXPECT_EQ(read.Num, 1);
    EXPECT_TRUE(read.SceneList.at(0) == scene);
}

// The body announces two items but holds three, and the reader reports 3, so the count comes from
// the items and not from the attribute. The over-long DeviceID is read as empty without the
// message being refused.
TEST(SceneEmergencyMessagesTest, SceneUploadCountsItsItems) {
    const SceneOperateCmd read = ReadOrFail<SceneOperateCmdXML>(
        std::string("<Upload><DeviceID>") + kId21 + "</DeviceID><SceneList Num=\"2\"><Item/>"
        "<Item/><Item/></SceneList></Upload>");
    EXPECT_EQ(read.Num, 3);
    EXPECT_STREQ(read.DeviceID, "");
    EXPECT_EQ(ReadOrFail<SceneOperateCmdXML>("<Upload/>").Num, 0);
}

TEST(SceneEmergencyMessagesTest, EmergencyAnswerReadsBackItsStatus) {
    EmergencyResponseCmd answer;
    answer.Status = -1;
    const std::string body = WriteBody<EmergencyResponseCmdXML>(answer);
    EXPECT_EQ(body, std::string(kFullDecl) +
                        "<Response><CmdType>EmergencyResponse</CmdType><SN>0</SN><DeviceID>"
                        "</DeviceID><Status>-1</Status></Response>");
    EXPECT_EQ(ReadOrFail<EmergencyResponseCmdXML>(body).Status, -1);
    const EmergencyResponseCmd longId = ReadOrFail<EmergencyResponseCmdXML>(
        std::string("<Response><DeviceID>") + kId21 + "</DeviceID><Status>3</Status></Response>");
    EXPECT_STREQ(longId.DeviceID, "");
    EXPECT_EQ(longId.Status, 3);
}

TEST(SceneEmergencyMessagesTest, PasswordTravelsByteForByteAndIsNeverLogged) {
    // The capture has to exist before the first write or read and stay until the final check, so
    // that debug output from every pass of the loop would be caught.
    kvwin::DebugOutputCapture capture;
    const std::string passwords[] = {"", "a&b<c>\"d'", "密码 12"};
    for (const std::string& password : passwords) {
        ChangePWRequestCmd request;
        request.Password = password;
        const std::string body = WriteBody<ChangePWRequestCmdXML>(request);
        if (password.empty()) {
            // An empty password still gets its element, so the receiver sees an empty value and
            // not a missing one.
            EXPECT_NE(body.find("<Password></Password>"), std::string::npos);
        }
        EXPECT_EQ(ReadOrFail<ChangePWRequestCmdXML>(body).Password, password);
        // A body under another root is not a password change.
        ChangePWRequestCmd untouched;
        // The password is pasted in unescaped, so the second one makes malformed XML. The empty
        // and the Chinese passwords leave well-formed bodies, where the root name alone decides.
        EXPECT_FALSE(ReadBody<ChangePWRequestCmdXML>(
            "<Response><Password>" + password + "</Password></Response>", untouched));
    }
    EXPECT_TRUE(capture.Texts().empty());
}

// The whole body is compared, so the Query root and the element order are fixed as well as the
// escape of the ampersand.
TEST(SceneEmergencyMessagesTest, PasswordChangeWritesItsElements) {
    ChangePWRequestCmd request;
    request.SN = 4;
    request.Password = "x&y";
    EXPECT_EQ(WriteBody<ChangePWRequestCmdXML>(request),
              std::string(kFullDecl) +
                  "<Query><CmdType>ChangePWRequest</CmdType><SN>4</SN><DeviceID></DeviceID>"
                  "<Password>x&amp;y</Password></Query>");
}

}  // namespace
