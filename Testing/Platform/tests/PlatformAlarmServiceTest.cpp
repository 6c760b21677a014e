// The alarm service beside the platform: the platform names it to a client that asks, it takes
// the platform's users, and an alarm goes to a client logged in there.
#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/tests/PlatformFixture.h"

using namespace kvtest;

namespace {

// The SN is fixed at 41 so that the test can find it again in the answer.
std::string ServiceQuery(int type) {
    return "<?xml version=\"1.0\"?><Query><CmdType>ServiceImplAddrInfo</CmdType><SN>41</SN>"
           "<DeviceID>11111111100000120123</DeviceID><ServiceImplType>" +
           std::to_string(type) + "</ServiceImplType></Query>";
}

}  // namespace

class PlatformAlarmService : public PlatformFixture {};

TEST_F(PlatformAlarmService, TheAlarmServiceAddressIsNamedAndOtherServicesAreNot) {
    StartPlatform();
    client_ = Client();
    // The two ports must differ, or a request meant for the alarm service would reach the
    // platform's own SIP port and the tests could not tell them apart.
    ASSERT_NE(platform_->AlarmPort(), 0);
    ASSERT_NE(platform_->AlarmPort(), platform_->SipPort());
    struct Case {
        int type;
        std::string ip;
        std::string port;
        std::string status;
    };
    // A service the platform does not name is still answered: the query for type 10 gets 200 as
    // well, and the refusal shows in the body as an empty address, port 0 and status 0.
    const Case cases[] = {
        {TestPlatform::kAlarmServiceType, "127.0.0.1", std::to_string(platform_->AlarmPort()), "1"},
        {10, "", "0", "0"}};
    std::size_t answers = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(client_->SendMessage(ServiceQuery(c.type)).status, 200);
        // WaitForIncoming takes the total since the client started, not the number of new
        // requests, so the count goes to 1 and then 2. Once it is reached, back() is the answer to
        // this query.
        ASSERT_TRUE(client_->WaitForIncoming(++answers, SofiaTestClient::kTimeout));
        const std::string body = WireToUtf8(client_->IncomingRequests().back().body);
        ManscdpHeader header;
        ASSERT_TRUE(ReadManscdpHeader(body, &header));
        EXPECT_EQ(header.root, "Response");
        EXPECT_EQ(header.cmdType, "ServiceImplAddrInfo");
        EXPECT_EQ(header.sn, 41) << "the answer names the query's SN";
        EXPECT_EQ(ManscdpChildText(body, "Info/ServiceImplType"), std::to_string(c.type));
        EXPECT_EQ(ManscdpChildText(body, "Info/IP"), c.ip) << c.type;
        EXPECT_EQ(ManscdpChildText(body, "Info/Port"), c.port) << c.type;
        EXPECT_EQ(ManscdpChildText(body, "Info/Status"), c.status) << c.type;
    }
}

TEST_F(PlatformAlarmService, AnAlarmGoesThroughTheAlarmServiceOnceTheClientIsLoggedInThere) {
    StartPlatform();
    client_ = Client();
    // Not logged in to the alarm service: the platform sends it itself.
    EXPECT_EQ(platform_->SendAlarm("34020000001310000001", 3), 200);
    // This one request is the baseline for the last check on client_ below: its count must still
    // be 1 after the second alarm.
    ASSERT_TRUE(client_->WaitForIncoming(1, SofiaTestClient::kTimeout));

    const std::string alarmUri = "sip:" + platform_->Options().alarmServiceId +
                                 "@127.0.0.1:" + std::to_string(platform_->AlarmPort());
    {
        // Lives in its own block so that it is gone before the next client logs in as the same
        // user.
        SofiaTestClient wrong(kUser, "udp");
        ASSERT_TRUE(wrong.Start());
        // The reason for the refusal is a number in the body of the answer, and the same user with
        // kPassword is accepted just below.
        EXPECT_EQ(wrong.Register(alarmUri, "wrong").body, "-1103") << "the platform's users";
    }
    SofiaTestClient alarm(kUser, "udp");
    ASSERT_TRUE(alarm.Start());
    EXPECT_EQ(alarm.Register(alarmUri, kPassword).status, 200);
    // Waits until the platform has the REGISTER on record with its 200 before the user lists are
    // read, as the client's own 200 says nothing about that record.
    EXPECT_TRUE(platform_->WaitForAlarmRequest(
        [](const ReceivedRequest& r) { return r.method == "REGISTER" && r.status == 200; },
        SofiaTestClient::kTimeout));
    // The alarm service and the platform keep separate lists, and the same user stands in both at
    // once.
    EXPECT_EQ(platform_->AlarmRegisteredUsers(), std::vector<std::string>{kUser});
    EXPECT_TRUE(platform_->RegisteredUsers() == std::vector<std::string>{kUser})
        << "the platform's own registration stays";

    // The same call as before the login; what differs is the client that receives it.
    EXPECT_EQ(platform_->SendAlarm("34020000001310000001", 3), 200);
    // This client counts its own requests from zero, so the first one is the alarm.
    ASSERT_TRUE(alarm.WaitForIncoming(1, SofiaTestClient::kTimeout));
    const std::string body = WireToUtf8(alarm.IncomingRequests()[0].body);
    EXPECT_EQ(ManscdpChildText(body, "Item/AlarmType"), "3");
    EXPECT_EQ(ManscdpChildText(body, "Item/DeviceID"), "34020000001310000001");
    EXPECT_EQ(client_->IncomingRequests().size(), 1u) << "the platform sent nothing more";
    alarm.Stop();
}
