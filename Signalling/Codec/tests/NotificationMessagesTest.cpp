// The notices that need no data in return.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CommonMsgNotifyCmdXML.h"
#include "Signalling/Codec/DataUpdateNotifyCmdXML.h"
#include "Signalling/Codec/GrabDeviceNotifyCmdXML.h"
#include "Signalling/Codec/NotifyGPSInfoCmdXML.h"
#include "Signalling/Codec/ServiceImplStatusNotifyCmdXML.h"
#include "Signalling/Codec/TimingNotifyCmdXML.h"
#include "Signalling/Codec/UpdateRTStreamLevelNotifyCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Checks what the notification classes write and read, and at compile time which of them can read
// at all. HasReader is false in general and true through its specialisation if FromXml can be
// called on the class. The written texts are gathered as named cases by one function and compared
// in one loop, so a failure tells which notice it concerns. The remaining tests read hand-written
// bodies and look at defaults, nesting and refused roots.
template <typename Xml, typename = void>
struct HasReader : std::false_type {};
// If the call to FromXml does not compile, void_t makes the substitution fail quietly and the
// general template is used. declval supplies an object for the expression without needing a
// constructor.
template <typename Xml>
struct HasReader<Xml, std::void_t<decltype(std::declval<Xml&>().FromXml())>> : std::true_type {};

static_assert(!HasReader<TimingNotifyCmdXML>::value, "the timing notice is only ever sent");
// Without this counterpart, a HasReader that was false for every class would also satisfy the
// assertion before it.
static_assert(HasReader<DataUpdateNotifyCmdXML>::value, "the detection works");
static_assert(!std::is_base_of<IXMLShop, NotifyGPSInfoCmdXML>::value, "no required names");

// Each block has its own cmd, so no value set for one notice can reach the text of another.
std::vector<BodyCase> WrittenNotificationBodies() {
    std::vector<BodyCase> cases;
    {
        // The three values differ, so exchanged elements would be noticed.
        DataUpdateNotifyCmd cmd;
        cmd.DataModuleType = 1;
        cmd.DataOperateType = 2;
        cmd.DataType = 3;
        cases.push_back({"data update", WriteBody<DataUpdateNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>DataUpdateNotify</CmdType><SN>0</SN>"
                             "<DataModuleType>1</DataModuleType><DataOperateType>2"
                             "</DataOperateType><DataType>3</DataType></Notify>"});
    }
    {
        ServiceImplStatusNotifyCmd cmd;
        // The head is shared by the case without services and the one with two, which leaves the
        // list as their only difference.
        const std::string head =
            std::string(kFullDecl) + "<Notify><CmdType>ServiceImplStatus</CmdType><SN>0</SN>";
        // Without services the ServiceStatusList element is left out.
        cases.push_back(
            {"no service", WriteBody<ServiceImplStatusNotifyCmdXML>(cmd), head + "</Notify>"});
        cmd.ServiceStatusList.resize(2);
        CopyText(cmd.ServiceStatusList[0].ServiceID, "A");
        // ServiceType starts at -1 and is then not written, as the first entry shows. 0 is a real
        // value and must appear. This list also has no Num attribute.
        cmd.ServiceStatusList[1].ServiceType = 0;
        cases.push_back({"services", WriteBody<ServiceImplStatusNotifyCmdXML>(cmd),
                         head +
                             "<ServiceStatusList><Item><ServiceID>A</ServiceID><ServiceStatus>0"
                             "</ServiceStatus></Item><Item><ServiceID></ServiceID><ServiceStatus>"
                             "0</ServiceStatus><ServiceType>0</ServiceType></Item>"
                             "</ServiceStatusList></Notify>"});
    }
    {
        TimingNotifyCmd cmd;
        // This is the one case that sets CmdType by hand before writing.
        cmd.CmdType = kCmdServerTiming;
        cases.push_back({"timing", WriteBody<TimingNotifyCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>ServerTiming</CmdType><SN>0</SN></Notify>"});
    }
    {
        GrabDeviceNotifyCmd cmd;
        // The outer and the inner DeviceID get different values, so the text shows which field
        // ends up at which level. Unlike ServiceType above, the session numbers are written even
        // while they are -1.
        CopyText(cmd.DeviceID, "A");
        cmd.Info.DeviceID = "B";
        cases.push_back({"take-over", WriteBody<GrabDeviceNotifyCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>GrabDevice</CmdType><SN>0</SN><DeviceID>A"
                             "</DeviceID><Info><GrabType>0</GrabType><BeGrabDeviceID>"
                             "</BeGrabDeviceID><BeGrabUserSessionID>-1</BeGrabUserSessionID>"
                             "<DeviceID>B</DeviceID><UserSessionID>-1</UserSessionID><UserName>"
                             "</UserName><IP></IP></Info></Notify>"});
    }
    {
        UpdateRTStreamLevelNotifyCmd cmd;
        cmd.Handle = -5;
        cmd.Level = 3;
        cases.push_back({"stream level", WriteBody<UpdateRTStreamLevelNotifyCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>UpdateRTStreamLevelNotify</CmdType><SN>0</SN>"
                             "<Handle>-5</Handle><Level>3</Level></Notify>"});
    }
    cases.push_back({"message", WriteDefaultBody<CommonMsgNotifyCmdXML>(),
                     std::string(kFullDecl) +
                         "<Notify><CmdType>CommonMsgNotify</CmdType><SN>0</SN><Message></Message>"
                         "</Notify>"});
    // This notice has no SN, and it leaves out ID and Info while they are empty, so only CmdType
    // remains. The message notice before it writes its empty element.
    cases.push_back(
        {"GPS, empty", WriteDefaultBody<NotifyGPSInfoCmdXML>(),
         std::string(kShortDecl) + "<Notify><CmdType>NotifyGPSInfo</CmdType></Notify>"});
    {
        NotifyGPSInfoCmd cmd;
        cmd.ID = "C";
        cmd.Info = "1,2";
        cases.push_back({"GPS", WriteBody<NotifyGPSInfoCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Notify><CmdType>NotifyGPSInfo</CmdType><ID>C</ID><Info>1,2</Info>"
                             "</Notify>"});
    }
    return cases;
}

TEST(NotificationMessagesTest, WritesTheBodiesOfItsTables) {
    for (const BodyCase& c : WrittenNotificationBodies())
        EXPECT_EQ(c.written, c.expected) << c.name;
}

TEST(NotificationMessagesTest, EveryServiceItemIsAnEntry) {
    // The second Item is empty. The third has an identifier of 21 digits, one more than a standard
    // 20-digit device number, and a status that is no number.
    const ServiceImplStatusNotifyCmd cmd = ReadOrFail<ServiceImplStatusNotifyCmdXML>(
        "<Notify><ServiceStatusList><Item><ServiceID>S1</ServiceID><ServiceStatus>1"
        "</ServiceStatus><ServiceType>0</ServiceType></Item><Item/><Item><ServiceID>"
        "340200000013200000012</ServiceID><ServiceStatus>x</ServiceStatus></Item>"
        "</ServiceStatusList></Notify>");
    ASSERT_EQ(cmd.ServiceStatusList.size(), 3u);
    EXPECT_STREQ(cmd.ServiceStatusList[0].ServiceID, "S1");
    EXPECT_EQ(cmd.ServiceStatusList[0].ServiceType, 0);
    // Both entries end up alike: the overlong identifier is dropped whole, x reads as 0, and the
    // missing ServiceType keeps its -1. Neither entry is skipped, because the list must keep one
    // entry for each Item.
    for (size_t i : {1u, 2u}) {
        EXPECT_STREQ(cmd.ServiceStatusList[i].ServiceID, "");
        EXPECT_EQ(cmd.ServiceStatusList[i].ServiceStatus, 0);
        EXPECT_EQ(cmd.ServiceStatusList[i].ServiceType, -1);
    }
}

TEST(NotificationMessagesTest, TakeOverReadsEachDeviceAtItsLevel) {
    // Info stands before the outer DeviceID on purpose. A search that took the first DeviceID at
    // any depth would return inner for both fields.
    const GrabDeviceNotifyCmd cmd = ReadOrFail<GrabDeviceNotifyCmdXML>(
        "<Notify><Info><DeviceID>inner</DeviceID><UserSessionID>4</UserSessionID><UserName>张三"
        "</UserName></Info><DeviceID>outer</DeviceID></Notify>");
    EXPECT_STREQ(cmd.DeviceID, "outer");
    EXPECT_EQ(cmd.Info.DeviceID, "inner");
    EXPECT_EQ(cmd.Info.UserSessionID, 4);
    EXPECT_EQ(cmd.Info.BeGrabUserSessionID, -1);
    EXPECT_EQ(cmd.Info.UserName, "张三");
    const GrabDeviceNotifyCmd bare =
        ReadOrFail<GrabDeviceNotifyCmdXML>("<Notify><DeviceID>A</DeviceID></Notify>");
    // If Info is missing altogether, its fields keep their defaults, and -1 still tells an absent
    // session from session 0.
    EXPECT_EQ(bare.Info.BeGrabUserSessionID, -1);
    EXPECT_EQ(bare.Info.UserSessionID, -1);
    EXPECT_EQ(bare.Info.DeviceID, "");
}

TEST(NotificationMessagesTest, GPSIgnoresTheTypeItReceives) {
    // The body names another command and carries an SN that this notice does not have. Neither
    // prevents ID and Info from being read.
    const NotifyGPSInfoCmd cmd = ReadOrFail<NotifyGPSInfoCmdXML>(
        "<Notify><CmdType>Keepalive</CmdType><SN>3</SN><ID>C</ID><Info>x</Info></Notify>");
    EXPECT_EQ(cmd.ID, "C");
    EXPECT_EQ(cmd.Info, "x");
}

TEST(NotificationMessagesTest, OnlyNotifyBodiesAreRead) {
    // Both bodies are well-formed and differ from a notice only in their root, so the root name
    // alone causes the refusal.
    for (const char* body : {"<Query><SN>1</SN></Query>", "<Response><SN>1</SN></Response>"}) {
        DataUpdateNotifyCmd update;
        EXPECT_FALSE(ReadBody<DataUpdateNotifyCmdXML>(body, update)) << body;
        NotifyGPSInfoCmd gps;
        EXPECT_FALSE(ReadBody<NotifyGPSInfoCmdXML>(body, gps)) << body;
        UpdateRTStreamLevelNotifyCmd level;
        EXPECT_FALSE(ReadBody<UpdateRTStreamLevelNotifyCmdXML>(body, level)) << body;
    }
    // The same class does read a Notify root, which shows that the refusals above are not general.
    // The unreadable Level does not affect Handle.
    EXPECT_EQ(ReadOrFail<UpdateRTStreamLevelNotifyCmdXML>(
                  "<Notify><Handle>-5</Handle><Level>x</Level></Notify>")
                  .Handle,
              -5);
}

}  // namespace
