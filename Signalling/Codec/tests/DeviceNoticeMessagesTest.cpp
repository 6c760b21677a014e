// The device on/off, alarm, media-end, forced-offline and common notices and the GPS
// subscription.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/ClientTriggerInfoNotifyCmdXML.h"
#include "Signalling/Codec/CommonNotifyCmdXML.h"
#include "Signalling/Codec/CommonSubscribeCmdXml.h"
#include "Signalling/Codec/DeviceOnOffStatusNotifyCmdXML.h"
#include "Signalling/Codec/ForceUserOfflineNotifyCmdXML.h"
#include "Signalling/Codec/MediaStatusNotifyCmdXML.h"
#include "Signalling/Codec/VodAlarmInfoNotifyCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Pairs each written body with its expected text, as a table that WritesTheBodiesOfItsTables
// walks. Default commands stand beside filled ones to show which elements are always written and
// which disappear when they have nothing to hold.
std::vector<BodyCase> WrittenDeviceNoticeBodies() {
    std::vector<BodyCase> cases;
    // With no devices the DeviceList element is left out, not written empty.
    cases.push_back({"on/off without devices", WriteDefaultBody<DeviceOnOffStatusNotifyCmdXML>(),
                     std::string(kShortDecl) +
                         "<Notify><CmdType>DeviceOnOffStatusList</CmdType><SN>0</SN></Notify>"});
    {
        DeviceOnOffStatusNotifyCmd cmd;
        // The second device keeps its defaults and is still written as a full Item, with an empty
        // identifier, type 0 and OFFLINE. The flag travels as a word, not as a number.
        cmd.DeviceList.resize(2);
        CopyText(cmd.DeviceList[0].DeviceID, kId);
        cmd.DeviceList[0].Type = 131;
        cmd.DeviceList[0].Online = true;
        cases.push_back({"on/off", WriteBody<DeviceOnOffStatusNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>DeviceOnOffStatusList</CmdType><SN>0</SN>"
                             "<DeviceList><Item><DeviceID>" +
                             kId +
                             "</DeviceID><Type>131</Type><Online>ONLINE</Online></Item><Item>"
                             "<DeviceID></DeviceID><Type>0</Type><Online>OFFLINE</Online></Item>"
                             "</DeviceList></Notify>"});
    }
    // Item is written even for an empty alarm, but CameraList inside it is left out when there are
    // no cameras.
    cases.push_back({"alarm without cameras", WriteDefaultBody<ClientTriggerInfoNotifyCmdXML>(),
                     std::string(kFullDecl) +
                         "<Notify><CmdType>ClientTriggerInfo</CmdType><SN>0</SN><DeviceID>"
                         "</DeviceID><Item><DeviceID></DeviceID><DeviceType>0</DeviceType>"
                         "<AlarmType>0</AlarmType><Time></Time><DeviceName></DeviceName></Item>"
                         "</Notify>"});
    {
        ClientTriggerInfoNotifyCmd cmd;
        cmd.SN = 4;
        // This fills the DeviceID inside Item. The command has a DeviceID of its own directly
        // under Notify, which stays empty here, so the expected body shows that the two are not
        // mixed up.
        CopyText(cmd.Info.DeviceID, kId);
        cmd.Info.DeviceType = 131;
        cmd.Info.AlarmType = 5;
        cmd.Info.Time = "2015-03-04 05:06:07";
        // The name goes into the body with the same bytes as this literal, neither escaped nor
        // replaced.
        cmd.Info.DeviceName = "北门";
        cmd.Info.CameraList = {"C1", "C2"};
        cases.push_back({"alarm", WriteBody<ClientTriggerInfoNotifyCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>ClientTriggerInfo</CmdType><SN>4</SN><DeviceID>"
                             "</DeviceID><Item><DeviceID>" +
                             kId +
                             "</DeviceID><DeviceType>131</DeviceType><AlarmType>5</AlarmType>"
                             "<Time>2015-03-04 05:06:07</Time><DeviceName>北门</DeviceName>"
                             "<CameraList><CameraID>C1</CameraID><CameraID>C2</CameraID>"
                             "</CameraList></Item></Notify>"});
    }
    {
        VodAlarmInfoNotifyCmd cmd;
        cmd.Info.AlarmTime = "t";
        cmd.Info.AlarmHDMask = 7;
        // ExtraText has no element in the body. It is set so that the comparison would fail if it
        // were ever written.
        cmd.Info.ExtraText = "stays behind";
        cases.push_back({"alarm information", WriteBody<VodAlarmInfoNotifyCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>VodAlarmInfo</CmdType><SN>0</SN><DeviceID>"
                             "</DeviceID><Info><DeviceID></DeviceID><DeviceType>0</DeviceType>"
                             "<AlarmType>0</AlarmType><AlarmTime>t</AlarmTime><AlarmInChannel>0"
                             "</AlarmInChannel><AlarmOutChannel>0</AlarmOutChannel><AlarmHDMask>"
                             "7</AlarmHDMask></Info></Notify>"});
    }
    {
        MediaStatusNotifyCmd cmd;
        CopyText(cmd.DeviceID, kId);
        // Set to a value other than the default, so the number in the body is known to come from
        // the command.
        cmd.NotifyType = 121;
        cases.push_back({"media status", WriteBody<MediaStatusNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>MediaStatus</CmdType><SN>0</SN><DeviceID>" + kId +
                             "</DeviceID><NotifyType>121</NotifyType></Notify>"});
    }
    cases.push_back({"forced offline", WriteDefaultBody<ForceUserOfflineNotifyCmdXML>(),
                     std::string(kFullDecl) +
                         "<Notify><CmdType>ForceUserOffline</CmdType><SN>0</SN><UserID></UserID>"
                         "<LoginType>0</LoginType><PersistTime>0</PersistTime><RespCode>0"
                         "</RespCode></Notify>"});
    {
        // An empty ID leaves its element out. The body is already stored as text when the same
        // command is changed below, so the first case is not affected by the second.
        CommonNotifyCmd cmd;
        cmd.CmdType = kCmdRestartDecoder;
        cases.push_back({"common notice without ID", WriteBody<CommonNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>RestartDecoder</CmdType><SN>0</SN></Notify>"});
        cmd.CmdType = kCmdGatewayIDNotify;
        // Once it has a text, ID is written as the last element, after SN.
        cmd.ID = "GW";
        cases.push_back({"gateway notice", WriteBody<CommonNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>GatewayIDNotify</CmdType><SN>0</SN><ID>GW</ID>"
                             "</Notify>"});
    }
    // The defaults are not zeros here: SubType is 1 and SN is -1. Both are written as they stand,
    // while the empty ID is left out.
    cases.push_back({"subscription default", WriteDefaultBody<CommonSubscribeCmdXml>(),
                     std::string(kShortDecl) +
                         "<Notify><CmdType></CmdType><SubType>1</SubType><SN>-1</SN></Notify>"});
    {
        // SubType is not set, so the 1 in the expected body is the default again.
        CommonSubscribeCmd cmd;
        cmd.CmdType = kCmdSubscribeGPSInfo;
        cmd.ID = kId;
        cmd.SN = 3;
        cases.push_back({"GPS subscription", WriteBody<CommonSubscribeCmdXml>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>SubscribeGPSInfo</CmdType><SubType>1</SubType>"
                             "<SN>3</SN><ID>" +
                             kId + "</ID></Notify>"});
    }
    return cases;
}

TEST(DeviceNoticeMessagesTest, WritesTheBodiesOfItsTables) {
    // Compares all the entries even after a mismatch and names the one that differs.
    for (const BodyCase& c : WrittenDeviceNoticeBodies())
        EXPECT_EQ(c.written, c.expected) << c.name;
}

TEST(DeviceNoticeMessagesTest, OnlyTheWordOfflineReadsAsOffline) {
    // The comparison is exact and respects case: "offline" in small letters reads as online, as
    // does any other text that is not empty. A missing or empty Online gives false, so a device
    // without a stated status counts as offline.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"<Online>ONLINE</Online>", true},
        {"<Online>online</Online>", true},
        {"<Online>1</Online>", true},
        {"<Online>offline</Online>", true},
        {"<Online>OFFLINE</Online>", false},
        {"<Online></Online>", false},
        {"", false},
    };
    for (const auto& [online, expected] : cases) {
        const DeviceOnOffStatusNotifyCmd cmd = ReadOrFail<DeviceOnOffStatusNotifyCmdXML>(
            "<Notify><DeviceList><Item>" + online + "</Item></DeviceList></Notify>");
        // Asserted before the list is indexed; without an entry the next line would read past its
        // end.
        ASSERT_EQ(cmd.DeviceList.size(), 1u) << online;
        EXPECT_EQ(cmd.DeviceList[0].Online, expected) << online;
    }
}

TEST(DeviceNoticeMessagesTest, EveryOnOffItemIsKept) {
    // Num says 7, but the entries themselves decide: two Items are kept and the element named
    // Other is skipped. An Item is not dropped for what it lacks or for an identifier that does
    // not fit.
    const DeviceOnOffStatusNotifyCmd cmd = ReadOrFail<DeviceOnOffStatusNotifyCmdXML>(
        std::string("<Notify><SN>9</SN><DeviceList Num=\"7\"><Item><DeviceID>") + kId21 +
        "</DeviceID><Type>131</Type><Online>ONLINE</Online></Item><Other/><Item/></DeviceList>"
        "</Notify>");
    EXPECT_EQ(cmd.SN, 9);
    ASSERT_EQ(cmd.DeviceList.size(), 2u);
    // The identifier is too long for the field and is left empty, not cut, while the type and
    // status of the same Item are still read.
    EXPECT_STREQ(cmd.DeviceList[0].DeviceID, "");
    EXPECT_EQ(cmd.DeviceList[0].Type, 131);
    EXPECT_TRUE(cmd.DeviceList[0].Online);
    // The empty Item becomes a device with all defaults.
    EXPECT_STREQ(cmd.DeviceList[1].DeviceID, "");
    EXPECT_EQ(cmd.DeviceList[1].Type, 0);
    EXPECT_FALSE(cmd.DeviceList[1].Online);
    // A notice without DeviceList is accepted and gives no devices.
    EXPECT_TRUE(ReadOrFail<DeviceOnOffStatusNotifyCmdXML>("<Notify/>").DeviceList.empty());
}

TEST(DeviceNoticeMessagesTest, AlarmReadsItsCamerasAndATimeOfTwentyAtMost) {
    // This time has exactly 20 characters, 10 for the date, 1 for the T, 8 for the clock and 1 for
    // the Z, so it is still taken. In the camera list the empty CameraID and the element named
    // Item are passed over, which leaves A and B in order.
    const ClientTriggerInfoNotifyCmd cmd = ReadOrFail<ClientTriggerInfoNotifyCmdXML>(
        "<Notify><Item><Time>2015-03-04T05:06:07Z</Time><CameraList><CameraID>A</CameraID>"
        "<CameraID/><Item>X</Item><CameraID>B</CameraID></CameraList></Item></Notify>");
    EXPECT_EQ(cmd.Info.Time, "2015-03-04T05:06:07Z");
    EXPECT_EQ(cmd.Info.CameraList, (std::vector<std::string>{"A", "B"}));
    // With ".1" in place of the Z the time has 21 characters. It is then dropped as a whole and
    // stays empty, but the elements after it are still read.
    const ClientTriggerInfoNotifyCmd late = ReadOrFail<ClientTriggerInfoNotifyCmdXML>(
        "<Notify><Item><Time>2015-03-04T05:06:07.1</Time><DeviceName>门</DeviceName></Item>"
        "</Notify>");
    EXPECT_EQ(late.Info.Time, "");
    EXPECT_EQ(late.Info.DeviceName, "门");

    // Without its Item the alarm is all defaults; the alarm information takes any time.
    const ClientTriggerInfoNotifyCmd bare = ReadOrFail<ClientTriggerInfoNotifyCmdXML>(
        "<Notify><CmdType>ClientTriggerInfo</CmdType><DeviceID>P</DeviceID></Notify>");
    EXPECT_STREQ(bare.DeviceID, "P");
    EXPECT_STREQ(bare.Info.DeviceID, "");
    EXPECT_EQ(bare.Info.DeviceType, 0);
    EXPECT_TRUE(bare.Info.CameraList.empty());
    // The alarm time of VodAlarmInfo has no such limit: 300 characters come back unchanged.
    const std::string longTime(300, '9');
    EXPECT_EQ(ReadOrFail<VodAlarmInfoNotifyCmdXML>("<Notify><Info><AlarmTime>" + longTime +
                                                   "</AlarmTime></Info></Notify>")
                  .Info.AlarmTime,
              longTime);
}

TEST(DeviceNoticeMessagesTest, MediaStatusNeedsAllFourElements) {
    // The bodies below are put together from these two pieces, so each case shows just the element
    // it leaves out or changes.
    const std::string head = "<Notify><CmdType>MediaStatus</CmdType><SN>5</SN>";
    const std::string id = std::string("<DeviceID>") + kId + "</DeviceID>";
    // CmdType, SN, DeviceID and NotifyType must each be present with a usable value. An empty
    // element counts as missing, and so does an identifier that is too long for its field. The
    // content of CmdType is not compared: "Other" is accepted, while a body without the element is
    // refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {head + id + "<NotifyType>121</NotifyType></Notify>", true},
        {"<Notify><CmdType>Other</CmdType><SN>5</SN>" + id + "<NotifyType>1</NotifyType></Notify>",
         true},
        {head + id + "</Notify>", false},
        {head + id + "<NotifyType/></Notify>", false},
        {head + "<DeviceID>" + kId21 + "</DeviceID><NotifyType>1</NotifyType></Notify>", false},
        {"<Notify><CmdType>MediaStatus</CmdType><SN></SN>" + id +
             "<NotifyType>1</NotifyType>"
             "</Notify>",
         false},
        {"<Notify><SN>5</SN>" + id + "<NotifyType>1</NotifyType></Notify>", false},
    };
    for (const auto& [body, accepted] : cases) {
        MediaStatusNotifyCmd cmd;
        EXPECT_EQ(ReadBody<MediaStatusNotifyCmdXML>(body, cmd), accepted) << body;
    }
    // The refusal comes after the reading: the object holds what the body had.
    MediaStatusNotifyCmdXML xml;
    // The codec object is used directly, not through ReadBody, so that its command can be looked
    // at after the refusal. The text has to be set before FromXml can parse it.
    xml.SetXml(head + id + "</Notify>");
    EXPECT_FALSE(xml.FromXml());
    // A false result therefore does not mean an untouched command. Callers have to go by the
    // return value, not by whether the fields are filled.
    EXPECT_EQ(xml.Cmd().SN, 5);
    EXPECT_STREQ(xml.Cmd().DeviceID, kId);
}

TEST(DeviceNoticeMessagesTest, ForcedOfflineTakesAUserOfTwentyAtMost) {
    // An identifier over the limit leaves UserID empty, yet the notice as a whole is accepted.
    // MediaStatus is stricter and refuses the body in the same situation. A caller has to check
    // for an empty user itself.
    EXPECT_EQ(ReadOrFail<ForceUserOfflineNotifyCmdXML>(std::string("<Notify><UserID>") + kId21 +
                                                       "</UserID><RespCode>3</RespCode></Notify>")
                  .UserID,
              "");
    // kId is within the limit and is taken whole, together with the three numbers that follow it.
    const ForceUserOfflineNotifyCmd cmd =
        ReadOrFail<ForceUserOfflineNotifyCmdXML>(std::string("<Notify><UserID>") + kId +
                                                 "</UserID><LoginType>2</LoginType><PersistTime>"
                                                 "60</PersistTime><RespCode>3</RespCode></Notify>");
    EXPECT_EQ(cmd.UserID, kId);
    EXPECT_EQ(cmd.LoginType, 2);
    EXPECT_EQ(cmd.PersistTime, 60);
    EXPECT_EQ(cmd.RespCode, 3);
}

TEST(DeviceNoticeMessagesTest, CommonNoticeAndSubscriptionKeepTheirDefaults) {
    // The ID is optional in this notice: the read succeeds without it and leaves the text empty.
    const CommonNotifyCmd notice = ReadOrFail<CommonNotifyCmdXML>(
        "<Notify><CmdType>RestartEncoder</CmdType><SN>2</SN></Notify>");
    EXPECT_EQ(notice.CmdType, kCmdRestartEncoder);
    EXPECT_EQ(notice.ID, "");
    // SubType and SN are missing from the body and keep the 1 and -1 of a new command. Reading
    // must not reset absent numbers to 0, or a subscription without SN could not be told from one
    // that sent 0.
    const CommonSubscribeCmd subscription = ReadOrFail<CommonSubscribeCmdXml>(
        "<Notify><CmdType>SubscribeGPSInfo</CmdType><ID>C</ID></Notify>");
    EXPECT_EQ(subscription.CmdType, kCmdSubscribeGPSInfo);
    EXPECT_EQ(subscription.SubType, 1);
    EXPECT_EQ(subscription.SN, -1);
    EXPECT_EQ(subscription.ID, "C");
}

}  // namespace
