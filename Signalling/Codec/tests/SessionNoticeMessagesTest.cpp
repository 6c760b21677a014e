// The session keepalive and the notices and answers beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/ClientUserReLoginNotifyCmdXML.h"
#include "Signalling/Codec/CommonResponseCmdXML.h"
#include "Signalling/Codec/EmergencyRequestCmdXML.h"
#include "Signalling/Codec/KeepAliveNotifyCmdXML.h"
#include "Signalling/Codec/LockStreamNotifyCmdXML.h"
#include "Signalling/Codec/MessageSubscribeCmdXML.h"
#include "Signalling/Codec/RecordTriggerInfoNotifyCmdXML.h"
#include "Signalling/Codec/ServiceImplAddrInfoQuestCmdXML.h"
#include "Signalling/Codec/UserIDInfoQueryCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Each entry pairs a case name with the body a writer produced and the exact text expected, and
// the test below only compares them. Within a block the same cmd is reused, so a later case
// inherits each field it does not change. The expected declaration also matters: keepalive and
// common response bodies start with kShortDecl, the others in this table with kFullDecl.
std::vector<BodyCase> WrittenSessionNoticeBodies() {
    std::vector<BodyCase> cases;
    {
        KeepAliveNotifyCmd cmd;
        cmd.SN = 12;
        CopyText(cmd.DeviceID, kId);
        cmd.Status = 0;
        cases.push_back({"keepalive", WriteBody<KeepAliveNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>Keepalive</CmdType><SN>12</SN><DeviceID>" + kId +
                             "</DeviceID><Status>ERROR</Status></Notify>"});
        // Status is written as a word, and 5 has none, so the element stays but is empty. The
        // keepalive reader refuses such a body, as the acceptance table further down shows.
        cmd.Status = 5;
        cases.push_back({"keepalive status 5", WriteBody<KeepAliveNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>Keepalive</CmdType><SN>12</SN><DeviceID>" + kId +
                             "</DeviceID><Status></Status></Notify>"});
    }
    // This query has no DeviceID element at all, whereas other records here write an empty one
    // when the id is unset.
    cases.push_back({"identity query", WriteDefaultBody<UserIDInfoQueryCmdXML>(),
                     std::string(kFullDecl) +
                         "<Query><CmdType>UserIDInfo</CmdType><SN>0</SN></Query>"});
    {
        ClientUserReLoginNotifyCmd cmd;
        cmd.SN = 3;
        cmd.ReLoginInfo.IP = "192.168.1.20";
        cmd.ReLoginInfo.Port = 5060;
        cases.push_back({"re-login", WriteBody<ClientUserReLoginNotifyCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>ClientUserReLogin</CmdType><SN>3</SN><DeviceID>"
                             "</DeviceID><Item><IPAddress>192.168.1.20</IPAddress><Port>5060"
                             "</Port></Item></Notify>"});
        // The Item is written even when nothing in it was set, with an empty address and port 0.
        cases.push_back({"re-login default", WriteDefaultBody<ClientUserReLoginNotifyCmdXML>(),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>ClientUserReLogin</CmdType><SN>0</SN><DeviceID>"
                             "</DeviceID><Item><IPAddress></IPAddress><Port>0</Port></Item>"
                             "</Notify>"});
    }
    {
        ServiceImplAddrInfoQuestCmd cmd;
        cmd.SN = 4;
        cmd.ServiceImplType = 18;
        cases.push_back({"service address", WriteBody<ServiceImplAddrInfoQuestCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Query><CmdType>ServiceImplAddrInfo</CmdType><SN>4</SN>"
                             "<ServiceImplType>18</ServiceImplType></Query>"});
    }
    {
        EmergencyRequestCmd cmd;
        CopyText(cmd.DeviceID, kId);
        cmd.SN = 5;
        cmd.Seconds = 30;
        cmd.Enable = true;
        cases.push_back({"emergency", WriteBody<EmergencyRequestCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Query><CmdType>EmergencyRequest</CmdType><SN>5</SN><DeviceID>" +
                             kId + "</DeviceID><Seconds>30</Seconds><Enable>1</Enable></Query>"});
        // The flag is written as 1 or 0. Switching it off does not drop Seconds, which keeps the
        // 30 from the case before.
        cmd.Enable = false;
        cases.push_back({"emergency off", WriteBody<EmergencyRequestCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Query><CmdType>EmergencyRequest</CmdType><SN>5</SN><DeviceID>" +
                             kId + "</DeviceID><Seconds>30</Seconds><Enable>0</Enable></Query>"});
    }
    {
        CommonResponseCmd cmd;
        cmd.CmdType = kCmdDataUpdateResponse;
        cmd.SN = 6;
        cases.push_back({"common response", WriteBody<CommonResponseCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Response><CmdType>DataUpdateResponse</CmdType><SN>6</SN>"
                             "<Type>0</Type><Status>0</Status></Response>"});
        cmd.CmdType = kCmdForceCloseStreamNotify;
        // For a forced close, -1 means that there is no type, and the Type element is left out.
        // The case before shows that 0 is an ordinary value and is written.
        cmd.Type = -1;
        cmd.Status = 2;
        cases.push_back({"forced close without type", WriteBody<CommonResponseCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Response><CmdType>ForceCloseStreamNotify</CmdType><SN>6</SN>"
                             "<Status>2</Status></Response>"});
    }
    // An unset handle is written as -1, not left out.
    cases.push_back({"stream lock default", WriteDefaultBody<LockStreamNotifyCmdXML>(),
                     std::string(kFullDecl) +
                         "<Notify><CmdType>LockStreamNotify</CmdType><SN>0</SN><DeviceID>"
                         "</DeviceID><Handle>-1</Handle><Enable>0</Enable></Notify>"});
    // The default record names no command, so CmdType comes out empty; a caller has to choose the
    // subscription first.
    cases.push_back({"subscription default", WriteDefaultBody<MessageSubscribeCmdXML>(),
                     std::string(kFullDecl) +
                         "<Subscribe><CmdType></CmdType><SN>0</SN><DeviceID></DeviceID>"
                         "<Enable>0</Enable></Subscribe>"});
    {
        MessageSubscribeCmd cmd;
        cmd.CmdType = kCmdSubscribeDecWall;
        CopyText(cmd.DeviceID, kId);
        // Enable is a number in this record, so 2 is written as 2 and not reduced to 1 as a flag
        // would be.
        cmd.Enable = 2;
        cases.push_back({"subscription", WriteBody<MessageSubscribeCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Subscribe><CmdType>SubscribeDecWall</CmdType><SN>0</SN><DeviceID>" +
                             kId + "</DeviceID><Enable>2</Enable></Subscribe>"});
    }
    {
        RecordTriggerInfoNotifyCmd cmd;
        CopyText(cmd.DeviceID, kId);
        CopyText(cmd.Info.DeviceID, "34020000001320000002");
        cmd.Info.DeviceType = 132;
        cmd.Info.AlarmType = 2;
        // The body ends up with three DeviceID elements: one outside the Item and two inside it.
        // The second inner one follows AlarmType, and only that order tells the receiver which is
        // which.
        cmd.Info.SecondDeviceID = "34020000001320000003";
        cmd.Info.Time = "2015-03-04T05:06:07";
        cases.push_back({"record trigger", WriteBody<RecordTriggerInfoNotifyCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>RecordTriggerInfo</CmdType><SN>0</SN><DeviceID>" +
                             kId +
                             "</DeviceID><Item><DeviceID>34020000001320000002</DeviceID>"
                             "<DeviceType>132</DeviceType><AlarmType>2</AlarmType><DeviceID>"
                             "34020000001320000003</DeviceID><Time>2015-03-04T05:06:07</Time>"
                             "</Item></Notify>"});
    }
    return cases;
}

TEST(SessionNoticeMessagesTest, WritesTheBodiesOfItsTables) {
    for (const BodyCase& c : WrittenSessionNoticeBodies()) {
        // The name is printed on a mismatch, and the loop goes on, so one run reports all
        // differing bodies.
        EXPECT_EQ(c.written, c.expected) << c.name;
    }
}

TEST(SessionNoticeMessagesTest, KeepAliveNeedsAllFourElements) {
    const std::string head = "<Notify><CmdType>Keepalive</CmdType><SN>1</SN>";
    const std::string id = std::string("<DeviceID>") + kId + "</DeviceID>";
    struct Case {
        std::string body;
        bool accepted;
        // Compared only when the body is accepted; the 0 in refused rows has no meaning.
        int status;
    };
    // The rows separate what is required from what is merely read. Status, DeviceID and CmdType
    // must be present and usable: an empty or missing Status, an empty or over-long DeviceID, or
    // no CmdType at all refuses the body. Their content is judged more loosely: an unknown word,
    // including lower-case ok, gives status -1, another command name is accepted, and so is an SN
    // that is not a number.
    const std::vector<Case> cases = {
        {head + id + "<Status>OK</Status></Notify>", true, 1},
        {head + id + "<Status>ERROR</Status></Notify>", true, 0},
        {head + id + "<Status>ok</Status></Notify>", true, -1},
        {head + id + "<Status>ONLINE</Status></Notify>", true, -1},
        {head + id + "</Notify>", false, 0},
        {head + id + "<Status></Status></Notify>", false, 0},
        {head + id + "<Status/></Notify>", false, 0},
        {head + "<DeviceID>" + kId21 + "</DeviceID><Status>OK</Status></Notify>", false, 0},
        {head + "<DeviceID/><Status>OK</Status></Notify>", false, 0},
        {"<Notify><SN>1</SN>" + id + "<Status>OK</Status></Notify>", false, 0},
        {"<Notify><CmdType>Other</CmdType><SN>1</SN>" + id + "<Status>OK</Status></Notify>", true,
         1},
        {"<Notify><CmdType>Keepalive</CmdType><SN>x</SN>" + id + "<Status>OK</Status></Notify>",
         true, 1},
    };
    for (const Case& c : cases) {
        // A fresh record for each row keeps a status read from an earlier body from passing for
        // this one's.
        KeepAliveNotifyCmd cmd;
        // This stops the test at the first wrong verdict, so the status check below never looks at
        // a record whose reading went wrong.
        ASSERT_EQ(ReadBody<KeepAliveNotifyCmdXML>(c.body, cmd), c.accepted) << c.body;
        if (c.accepted) {
            EXPECT_EQ(cmd.Status, c.status) << c.body;
        }
    }
}

TEST(SessionNoticeMessagesTest, ClassesWithoutRequiredNamesAcceptMissingElements) {
    // One body serves both readers, since they share the Notify root. It lacks CmdType and SN and
    // has an over-long id, which would refuse a keepalive.
    const std::string body = std::string("<Notify><DeviceID>") + kId21 + "</DeviceID></Notify>";
    const LockStreamNotifyCmd lock = ReadOrFail<LockStreamNotifyCmdXML>(body);
    EXPECT_STREQ(lock.DeviceID, "");
    // Missing elements leave the record's defaults in place: the handle stays -1 and CmdType stays
    // the record's own command, although the body names none.
    EXPECT_EQ(lock.Handle, -1);
    EXPECT_EQ(lock.CmdType, kCmdLockStreamNotify);
    const ClientUserReLoginNotifyCmd reLogin = ReadOrFail<ClientUserReLoginNotifyCmdXML>(body);
    EXPECT_EQ(reLogin.ReLoginInfo.Port, 0);
    EXPECT_EQ(reLogin.ReLoginInfo.IP, "");
}

TEST(SessionNoticeMessagesTest, ReadsBackWhatItWrites) {
    {
        EmergencyRequestCmd cmd;
        CopyText(cmd.DeviceID, kId);
        cmd.SN = 9;
        cmd.Seconds = 123456;
        cmd.Enable = true;
        const EmergencyRequestCmd read =
            ReadOrFail<EmergencyRequestCmdXML>(WriteBody<EmergencyRequestCmdXML>(cmd));
        EXPECT_STREQ(read.DeviceID, kId);
        EXPECT_EQ(read.SN, 9);
        EXPECT_EQ(read.Seconds, 123456);
        EXPECT_TRUE(read.Enable);
    }
    {
        RecordTriggerInfoNotifyCmd cmd;
        CopyText(cmd.Info.DeviceID, "A");
        // Two different ids show that the reader assigns the two equally named elements by their
        // order and does not take the same one twice.
        cmd.Info.SecondDeviceID = "B";
        cmd.Info.Time = "2015-03-04T05:06:07";
        cmd.Info.DeviceType = 131;
        const RecordTriggerInfoNotifyCmd read = ReadOrFail<RecordTriggerInfoNotifyCmdXML>(
            WriteBody<RecordTriggerInfoNotifyCmdXML>(cmd));
        EXPECT_STREQ(read.Info.DeviceID, "A");
        EXPECT_EQ(read.Info.SecondDeviceID, "B");
        EXPECT_EQ(read.Info.Time, "2015-03-04T05:06:07");
        EXPECT_EQ(read.Info.DeviceType, 131);
    }
    {
        CommonResponseCmd cmd;
        cmd.CmdType = kCmdForceCloseStreamNotify;
        // With a type other than -1 the element is written for a forced close too, and the value
        // comes back. The earlier table covers the case where it is left out.
        cmd.Type = 3;
        cmd.Status = -2;
        const CommonResponseCmd read =
            ReadOrFail<CommonResponseCmdXML>(WriteBody<CommonResponseCmdXML>(cmd));
        EXPECT_EQ(read.CmdType, kCmdForceCloseStreamNotify);
        EXPECT_EQ(read.Type, 3);
        EXPECT_EQ(read.Status, -2);
    }
}

TEST(SessionNoticeMessagesTest, ReadsBooleansAsNonZero) {
    // The results fit a conversion to a number followed by a test for non-zero: 2 and -1 count as
    // true, while yes and the empty text count as false. A word such as yes therefore switches
    // nothing on.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1", true}, {"2", true}, {"-1", true}, {"0", false}, {"yes", false}, {"", false}};
    for (const auto& [text, expected] : cases) {
        const std::string body = std::string("<Notify><Enable>") + text + "</Enable></Notify>";
        EXPECT_EQ(ReadOrFail<LockStreamNotifyCmdXML>(body).Enable, expected) << text;
    }
}

TEST(SessionNoticeMessagesTest, ReLoginReadsTheFirstItemOnly) {
    const std::string body =
        "<Notify><CmdType>ClientUserReLogin</CmdType><SN>2</SN><Item><IPAddress>10.0.0.1"
        "</IPAddress><Port>7100</Port></Item><Item><IPAddress>10.0.0.2</IPAddress><Port>1</Port>"
        "</Item></Notify>";
    const ClientUserReLoginNotifyCmd cmd = ReadOrFail<ClientUserReLoginNotifyCmdXML>(body);
    EXPECT_EQ(cmd.ReLoginInfo.IP, "10.0.0.1");
    EXPECT_EQ(cmd.ReLoginInfo.Port, 7100);
}

// The same over-long text stands in four places, and each is read as empty, not cut to fit. The
// notice itself is still accepted, so a caller has to check for empty ids.
TEST(SessionNoticeMessagesTest, RecordTriggerTakesIdentifiersAndTimeOfTwentyAtMost) {
    const std::string body = std::string("<Notify><DeviceID>") + kId21 +
                             "</DeviceID><Item><DeviceID>" + kId21 +
                             "</DeviceID><DeviceID>" + kId21 + "</DeviceID><Time>" + kId21 +
                             "</Time></Item></Notify>";
    const RecordTriggerInfoNotifyCmd cmd = ReadOrFail<RecordTriggerInfoNotifyCmdXML>(body);
    EXPECT_STREQ(cmd.DeviceID, "");
    EXPECT_STREQ(cmd.Info.DeviceID, "");
    EXPECT_EQ(cmd.Info.SecondDeviceID, "");
    EXPECT_EQ(cmd.Info.Time, "");
    // One DeviceID alone is the notice's own; no second one was sent.
    const RecordTriggerInfoNotifyCmd single = ReadOrFail<RecordTriggerInfoNotifyCmdXML>(
        "<Notify><Item><DeviceID>X</DeviceID><Time>T</Time></Item></Notify>");
    EXPECT_STREQ(single.Info.DeviceID, "X");
    EXPECT_EQ(single.Info.SecondDeviceID, "");
    EXPECT_EQ(single.Info.Time, "T");
}

// The name Catalog is turned into its own command constant and handed on, so the reader does not
// limit subscriptions to particular commands. Whoever receives the record has to check CmdType.
TEST(SessionNoticeMessagesTest, SubscriptionIsReadWhateverItsCmdType) {
    const MessageSubscribeCmd cmd = ReadOrFail<MessageSubscribeCmdXML>(
        "<Subscribe><CmdType>Catalog</CmdType><SN>3</SN><Enable>1</Enable></Subscribe>");
    EXPECT_EQ(cmd.CmdType, kCmdCatalog);
    EXPECT_EQ(cmd.Enable, 1);
}

}  // namespace
