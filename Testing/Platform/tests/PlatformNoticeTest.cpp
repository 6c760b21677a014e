/*
 * Checks the notices that the platform pushes to a logged-in client, and the result each send
 * returns. A table pairs a send call with the values expected in the body; the loop sends, waits
 * until the client has recorded the request, then reads the recorded body. All cases share one
 * client, so request i belongs to case i and the SNs can be compared. The second test covers sends
 * that fail and a client that answers with an error.
 */
#include <functional>

#include "Platform/Win/CodePage.h"
#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/tests/PlatformFixture.h"

using namespace kvtest;

namespace {

constexpr const char* kNoticeCamera = "34020000001310000002";

std::string Utf8(const std::string& gbk) {
    std::string utf8;
    EXPECT_TRUE(kvwin::AnsiToUtf8(gbk, utf8));
    return utf8;
}

}  // namespace

class PlatformNotice : public PlatformFixture {};

// Each notice the platform sends on demand, and what the client then finds in its body.
TEST_F(PlatformNotice, SendsEachNoticeWithItsFieldsAndARisingSn) {
    StartPlatform();
    client_ = Client("tcp");
    struct Case {
        const char* cmdType;
        std::function<int(TestPlatform&)> send;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // Field paths start below the root element, so Item/AlarmType is the AlarmType in the Item of
    // Notify. The second alarm names a camera for which an empty DeviceName is expected: the
    // notice is sent all the same.
    const std::vector<Case> cases = {
        {"ClientTriggerInfo",
         [](TestPlatform& p) { return p.SendAlarm(kNoticeCamera, 2); },
         {{"Item/DeviceID", kNoticeCamera}, {"Item/AlarmType", "2"}, {"Item/DeviceName", u8"西门停车场"},
          {"Item/CameraList/CameraID", kNoticeCamera}}},
        {"ClientTriggerInfo",
         [](TestPlatform& p) { return p.SendAlarm("34020000001310009999", 1); },
         {{"Item/DeviceID", "34020000001310009999"}, {"Item/DeviceName", ""}}},
        {"DeviceOnOffStatusList",
         [](TestPlatform& p) { return p.SendDeviceOnOff(kNoticeCamera, false); },
         {{"DeviceList/Item/DeviceID", kNoticeCamera}, {"DeviceList/Item/Online", "OFFLINE"}}},
        {"DataUpdateNotify",
         [](TestPlatform& p) { return p.SendDataUpdate(3, 2, 1); },
         {{"DataModuleType", "3"}, {"DataOperateType", "2"}, {"DataType", "1"}}},
        {"ForceUserOffline",
         [](TestPlatform& p) { return p.SendForceOffline(kUser); },
         {{"UserID", kUser}}},
        {"ClientUserReLogin",
         [](TestPlatform& p) { return p.SendReLogin("127.0.0.9", 5070); },
         {{"Item/IPAddress", "127.0.0.9"}, {"Item/Port", "5070"}}},
    };
    // Starting at 0 demands a first SN of at least 1; later ones must rise, but may leave gaps.
    int lastSn = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        EXPECT_EQ(test.send(*platform_), 200) << test.cmdType;
        // The client keeps earlier requests, so the wait is for the total: case 2 needs three
        // requests and reads index 2. ASSERT stops the test before an index past the end.
        ASSERT_TRUE(client_->WaitForIncoming(i + 1, SofiaTestClient::kTimeout)) << test.cmdType;
        const std::string body = client_->IncomingRequests()[i].body;
        ManscdpHeader header;
        ASSERT_TRUE(ReadManscdpHeader(body, &header)) << test.cmdType;
        EXPECT_EQ(header.root, "Notify");
        EXPECT_EQ(header.cmdType, test.cmdType);
        EXPECT_GT(header.sn, lastSn) << test.cmdType;
        lastSn = header.sn;
        for (const auto& field : test.fields) {
            EXPECT_EQ(Utf8(ManscdpChildText(body, field.first)), field.second)
                << test.cmdType << " " << field.first;
        }
        EXPECT_EQ(body.find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(PlatformNotice, ReportsWhatTheClientAnswers) {
    StartPlatform();
    // Nobody has registered yet, so there is no receiver.
    EXPECT_EQ(platform_->SendDataUpdate(1, 1, 1), TestPlatform::kErrNoClient);
    client_ = Client();
    // A client is logged in by now, so these two errors come from the name and not from a missing
    // receiver.
    EXPECT_EQ(platform_->SendNotice("NoSuchNotice"), TestPlatform::kErrNotSent);
    EXPECT_EQ(platform_->SendNotice("../CameraList"), TestPlatform::kErrNotSent);
    EXPECT_EQ(platform_->SendNotice("DataUpdateNotify", {}, "someone-else"),
              TestPlatform::kErrNoClient);
    // A send returns the client's own SIP status, so the 486 comes back unchanged.
    client_->AnswerMessagesWith(486);
    EXPECT_EQ(platform_->SendNotice("CommonMsgNotify"), 486);
    const std::string free =
        "<?xml version=\"1.0\" ?><Notify><CmdType>CommonMsgNotify</CmdType>"
        "<SN>77</SN><Message>" +
        std::string(u8"测试") + "</Message></Notify>";
    client_->AnswerMessagesWith(200);
    EXPECT_EQ(platform_->SendMessage(free), 200);
    // The CommonMsgNotify refused with 486 was still received and counts as the first request,
    // which puts this message at index 1.
    ASSERT_TRUE(client_->WaitForIncoming(2, SofiaTestClient::kTimeout));
    EXPECT_EQ(Utf8(ManscdpChildText(client_->IncomingRequests()[1].body, "Message")), u8"测试");
}
