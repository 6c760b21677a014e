/*
 * Checks how the test platform answers SIP registration: the digest challenge, refusals with a
 * code in the body, refusal on demand, logout, and messages from a client that failed to log in.
 * The platform has to be started before a client registers, because registration goes to its SIP
 * URI. An empty password makes Client() skip its own registration, so a test can register itself
 * and look at the answer.
 */
#include "Testing/Platform/tests/PlatformFixture.h"

using namespace kvtest;

namespace {

bool IsRegister(const ReceivedRequest& request) { return request.method == "REGISTER"; }

}  // namespace

class PlatformLogin : public PlatformFixture {};

TEST_F(PlatformLogin, RegistersAfterTheDigestChallenge) {
    StartPlatform();
    client_ = Client("udp", kUser, "");
    const SofiaTestClient::Answer answer = client_->Register(platform_->SipUri(), kPassword);
    EXPECT_EQ(answer.status, 200);
    // One Register call leaves two records: the first try is challenged with 401, the retry with
    // the digest gets 200.
    const auto requests = platform_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].status, 401);
    EXPECT_EQ(requests[1].status, 200);
    EXPECT_EQ(requests[1].user, kUser);
    EXPECT_EQ(platform_->RegisteredUsers(), std::vector<std::string>{kUser});
}

TEST_F(PlatformLogin, RefusesAWrongUserAndAWrongPasswordEachWithItsOwnCode) {
    StartPlatform();
    struct Case {
        const char* user;
        const char* password;
        const char* body;
    };
    // An unknown user gives -1102 even when the password is wrong too; -1103 needs a known user.
    for (const Case& test :
         {Case{kUser, "wrong", "-1103"}, Case{"34020000002220000099", kPassword, "-1102"},
          Case{"34020000002220000099", "wrong", "-1102"}}) {
        auto client = Client("udp", test.user, "");
        const SofiaTestClient::Answer answer = client->Register(platform_->SipUri(), test.password);
        EXPECT_EQ(answer.status, 403) << test.user;
        EXPECT_EQ(answer.body, test.body) << test.user << " " << test.password;
    }
    EXPECT_TRUE(platform_->RegisteredUsers().empty());
}

TEST_F(PlatformLogin, RefusesOnDemandAndAcceptsAgainAfterwards) {
    StartPlatform();
    client_ = Client("tcp", kUser, "");
    platform_->RefuseRegister(403, "-1201");
    const SofiaTestClient::Answer refused = client_->Register(platform_->SipUri(), kPassword);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.body, "-1201");
    // Status 0 ends the refusal, so the same client gets in without a restart.
    platform_->RefuseRegister(0);
    EXPECT_EQ(client_->Register(platform_->SipUri(), kPassword).status, 200);
}

TEST_F(PlatformLogin, ExpiresZeroLogsOut) {
    StartPlatform();
    client_ = Client();
    ASSERT_EQ(platform_->RegisteredUsers().size(), 1u);
    EXPECT_EQ(client_->Unregister().status, 200);
    // Asking for expires 0 tells the logout from the REGISTER requests of the login.
    ReceivedRequest logout;
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const ReceivedRequest& r) { return IsRegister(r) && r.expires == 0; },
        std::chrono::seconds(5), &logout));
    EXPECT_EQ(logout.status, 200);
    EXPECT_TRUE(platform_->RegisteredUsers().empty());
}

TEST_F(PlatformLogin, RefusesMessagesOfClientsThatAreNotRegistered) {
    StartPlatform();
    client_ = Client("udp", kUser, "");
    // This login fails on purpose and leaves the user unregistered, which the 403 below depends
    // on.
    client_->Register(platform_->SipUri(), "wrong");
    EXPECT_EQ(client_
                  ->SendMessage("<?xml version=\"1.0\"?><Notify><CmdType>Keepalive</CmdType>"
                                "<SN>1</SN><DeviceID>1</DeviceID><Status>OK</Status></Notify>")
                  .status,
              403);
}
