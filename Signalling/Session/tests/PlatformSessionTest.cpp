// The library against the test platform (a second SIP stack on loopback): server start,
// login, refusals, silence, keepalives, loss, re-login and its refusal, end to end.
#include <gtest/gtest.h>

#if KV_HAVE_TEST_PLATFORM

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "Signalling/Session/NetServerImpl.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelDll.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/NetNotifierProbe.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"

namespace kvsokeltest {
namespace platform_session_test {

using SOKEL_LIB::NetSessionImpl;
using SOKEL_LIB::SokelDll;

constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr const char* kOwnId = "34020000002020000001";
constexpr int kKind = 2;
// Real seconds, outside the scale below: 20 s against a login limit of 260 ms leaves room for a
// slow machine.
constexpr auto kDeadline = std::chrono::seconds(20);
// The library's limits at 2 percent: login 260 ms, keepalive every 200 ms, each attempt
// 100 ms and 40 ms apart.
constexpr double kScale = 0.02;

bool IsKeepalive(const kvtest::ReceivedRequest& r) { return r.cmdType == "Keepalive"; }
// An expiry of 0 is a logout, and a status other than 200 is a challenge or a refusal. Leaving
// both out makes one successful login count once, however many REGISTERs it took.
bool IsLogin(const kvtest::ReceivedRequest& r) {
    return r.method == "REGISTER" && r.expires != 0 && r.status == 200;
}

// A TCP port that takes connections and never says a word.
class SilentListener {
public:
    // The port in the address is 0, so the system picks a free one and getsockname reads it back.
    // Nothing calls accept: the kernel completes the connection by itself, and the client then
    // waits for an answer. If a step fails, port_ stays 0, which the test checks.
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentListener() { close(fd_); }
    // A copy would close the same descriptor a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Leaves the server created but not started, so that a test can look at the stopped state or
// choose its own login. LoggedIn does the remaining steps for a test that needs a session online.
class PlatformSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::PlatformOptions options;
        options.users[kUser] = kPassword;
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        ASSERT_EQ(SokelDll::Init(), 0);
        server_ = SokelDll::CreateServer("", "127.0.0.1", 0, 2, "255.255.255.0");
        ASSERT_NE(server_, nullptr);
        server_->SetNotifier(&notifier_);
    }
    // The server is destroyed before the platform and before notifier_, which it points to. The
    // null check covers a SetUp that failed before CreateServer, because TearDown runs then too.
    void TearDown() override {
        if (server_ != nullptr) {
            EXPECT_EQ(SokelDll::DestroyServer(server_->GetServerID()), 0);
        }
        platform_.reset();
    }

    // Returns the session even if the login failed, since only non-fatal checks are possible in a
    // function with a result. The pointer is valid until the server is destroyed in TearDown.
    NetSessionImpl* LoggedIn() {
        EXPECT_EQ(server_->Start(), 0);
        auto* session = static_cast<NetSessionImpl*>(server_->CreateSession());
        EXPECT_GE(
            session->Login("127.0.0.1", platform_->SipPort(), kOwnId, kUser, kPassword, kKind), 0);
        return session;
    }

    // The SIP stack's own limits at their real lengths, which a busy peer does not overrun;
    // no test here waits one out.
    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    // A member, so the scale is in force before SetUp runs and lasts until after TearDown.
    SokelTime::ScopedScale scale_{kScale};
    NetNotifierProbe notifier_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    SOKEL_LIB::NetServer* server_ = nullptr;
};

TEST_F(PlatformSessionTest, AServerComesStoppedListensOnStartAndItsSessionLogsIn) {
    // 1 is stopped and 0 is started, the reverse of what a reader might take for a flag.
    EXPECT_EQ(server_->GetState(), 1);
    EXPECT_EQ(server_->Start(), 0);
    EXPECT_EQ(server_->GetState(), 0);
    auto* session = static_cast<NetSessionImpl*>(server_->CreateSession());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(server_->GetSession(session->GetSessionID()), session);
    long registration =
        session->Login("127.0.0.1", platform_->SipPort(), kOwnId, kUser, kPassword, kKind);
    EXPECT_GE(registration, 0);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
    // Registered as "kind:user".
    EXPECT_EQ(platform_->RegisteredUsers(), std::vector<std::string>{"2:" + std::string(kUser)});

    kvtest::ReceivedRequest keepalive;
    // The last argument asks for the second matching request, so this shows that keepalives repeat
    // and not just that one follows the login. At 200 ms apart it takes about 400 ms.
    ASSERT_TRUE(platform_->WaitForRequest(IsKeepalive, kDeadline, &keepalive, 2));
    EXPECT_EQ(keepalive.root, "Notify");
    EXPECT_EQ(keepalive.deviceId, kOwnId);
    EXPECT_EQ(keepalive.status, 200);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);

    EXPECT_EQ(session->Logout(), 0);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kIdle);
    // The state alone shows only this side. The REGISTER with expiry 0 shows that the platform was
    // told as well.
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER" && r.expires == 0; },
        kDeadline));
    EXPECT_EQ(server_->DestroySession(session->GetSessionID()), 0);
    // A logout that was asked for must not be reported as a lost connection.
    EXPECT_TRUE(notifier_.Of("onException").empty());
}

TEST_F(PlatformSessionTest, ARefusedLoginLeavesTheSessionFailedWithThePlatformsCode) {
    ASSERT_EQ(server_->Start(), 0);
    auto* session = static_cast<NetSessionImpl*>(server_->CreateSession());
    // The platform's own number for a wrong password, passed up as it came.
    EXPECT_EQ(session->Login("127.0.0.1", platform_->SipPort(), kOwnId, kUser, "wrong", kKind),
              -1103);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
    // The password is right this time, so the refusal set here is the only cause. The code is
    // given as text and must come back from Login as the number -1201. The same session is used
    // again, so a failed login does not bar another try.
    platform_->RefuseRegister(403, "-1201");
    EXPECT_EQ(session->Login("127.0.0.1", platform_->SipPort(), kOwnId, kUser, kPassword, kKind),
              -1201);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
}

TEST_F(PlatformSessionTest, APlatformThatNeverAnswersEndsTheLoginAtItsLimit) {
    // The connection itself succeeds, so the login can end only through its own limit, about 260
    // ms at this scale.
    SilentListener silent;
    ASSERT_GT(silent.Port(), 0);
    ASSERT_EQ(server_->Start(), 0);
    auto* session = static_cast<NetSessionImpl*>(server_->CreateSession());
    EXPECT_EQ(session->Login("127.0.0.1", silent.Port(), kOwnId, kUser, kPassword, kKind),
              SOKEL_LIB::kErrLoginTimeout);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
}

// Over UDP a login to a port nothing listens on is refused by the host at once (ICMP): it
// ends as a login that got no answer, without waiting out the 13 seconds.
TEST_F(PlatformSessionTest, ALoginToAClosedUdpPortEndsAtOnceAsUnanswered) {
    int closed = 0;
    {
        // Binding and then closing a UDP socket yields a port number that was free a moment ago
        // and that nothing listens on.
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        closed = ntohs(address.sin_port);
        close(fd);
    }
    // A second server, because the fixture's is created with 2 for the fourth argument where UDP
    // takes 1. TearDown knows only server_, so this one is destroyed at the end of the test.
    SOKEL_LIB::NetServer* udp = SokelDll::CreateServer("", "127.0.0.1", 0, 1, "255.255.255.0");
    ASSERT_NE(udp, nullptr);
    udp->SetNotifier(&notifier_);
    ASSERT_EQ(udp->Start(), 0);
    auto* session = static_cast<NetSessionImpl*>(udp->CreateSession());
    // At 2 percent the limit would run out after 260 ms, and a login that merely timed out would
    // look like one that ended at once. With the real 13 seconds the two can be told apart.
    SokelTime::ScopedScale realLimit(1.0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session->Login("127.0.0.1", closed, kOwnId, kUser, kPassword, kKind),
              SOKEL_LIB::kErrLoginTimeout);
    // Well inside the 13 seconds however busy the machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
    EXPECT_EQ(SokelDll::DestroyServer(udp->GetServerID()), 0);
}

// Two rounds of loss: the first ends in a new login, the second in a refusal that stops re-login.
// The waits count exceptions from the start of the test, so the expected list is lost, logged in
// again, lost, refused.
TEST_F(PlatformSessionTest, LostKeepalivesAreReportedReloginRunsAndItsRefusalEndsIt) {
    NetSessionImpl* session = LoggedIn();
    session->StartReconnect(true, 1);

    // The connection stays open and only the keepalive answers stop, so the session has to find
    // out about the loss by itself.
    platform_->AnswerKeepalives(false);
    ASSERT_TRUE(notifier_.WaitFor("onException", 1, kDeadline));
    EXPECT_EQ(notifier_.Of("onException")[0].a, SOKEL_LIB::kExceptionLost);
    // Five keepalives went unanswered before the loss.
    EXPECT_GE(platform_->CountRequests(IsKeepalive), 5u);

    platform_->AnswerKeepalives(true);
    ASSERT_TRUE(notifier_.WaitFor("onException", 2, kDeadline));
    EXPECT_EQ(notifier_.Of("onException")[1].a, SOKEL_LIB::kExceptionLoggedInAgain);
    // The login in LoggedIn and one re-login.
    EXPECT_EQ(platform_->CountRequests(IsLogin), 2u);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);

    // The platform stops answering and refuses the next login as a barred address: re-login
    // ends there.
    platform_->RefuseRegister(403, std::to_string(SOKEL_LIB::kErrLoginRefused));
    // Comes after the refusal is set. The other way round, a quick re-login could still be
    // accepted.
    platform_->AnswerKeepalives(false);
    ASSERT_TRUE(notifier_.WaitFor("onException", 4, kDeadline));
    auto exceptions = notifier_.Of("onException");
    EXPECT_EQ(exceptions[2].a, SOKEL_LIB::kExceptionLost);
    EXPECT_EQ(exceptions[3].a, SOKEL_LIB::kExceptionReloginRefused);
    // A refused re-login leaves the session lost and not in kLoginFailed, the state after a
    // refused first login.
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLost);
    // Counts every REGISTER, refused ones included, so the wait below notices any further attempt.
    std::size_t registers = platform_->CountRequests(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER"; });
    // This wait is meant to run out: within 500 ms there must be no REGISTER beyond those counted.
    EXPECT_FALSE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER"; },
        std::chrono::milliseconds(500), nullptr, registers + 1));
    EXPECT_EQ(notifier_.Of("onException").size(), 4u);
}

}  // namespace platform_session_test
}  // namespace kvsokeltest

#endif  // KV_HAVE_TEST_PLATFORM
