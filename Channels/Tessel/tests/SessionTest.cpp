// Login, logout and the alarm session against the test platform; the state checks of the
// facade before Init.
#include <gtest/gtest.h>

#include "Channels/Tessel/AlarmNetSession.h"
#include "Channels/Tessel/RemoteNetSession.h"
#include "Channels/Tessel/tests/TesselFixture.h"

namespace kvtesseltest {
namespace session_test {

// An upper bound for failures only: a wait ends as soon as its event is there, so a passing test
// does not spend it.
constexpr auto kDeadline = std::chrono::seconds(20);

// Also matches the un-REGISTER, which is the same method with an expiry of 0.
bool IsRegister(const kvtest::ReceivedRequest& r) { return r.method == "REGISTER"; }
bool IsKeepalive(const kvtest::ReceivedRequest& r) { return r.cmdType == "Keepalive"; }
// In SIP a REGISTER with an expiry of 0 removes the registration, so this is what a logout looks
// like to the platform.
bool IsUnregister(const kvtest::ReceivedRequest& r) {
    return r.method == "REGISTER" && r.expires == 0;
}

TEST(TesselStateTest, RequestsBeforeInitAnswerMinusSixButTheStateFreeOnesWork) {
    // Starts at 1, so that the 0 checked below must have been written by CreateTessel.
    long err = 1;
    CTessel* tessel = CTessel::CreateTessel(2, 0, "127.0.0.1", 0, &err);
    ASSERT_NE(tessel, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(tessel->QueryCamera(), kTesselErrNotInitialised);
    EXPECT_EQ(tessel->Login("127.0.0.1", 5060, "u", "p", 2), kTesselErrNotInitialised);
    EXPECT_EQ(tessel->OpenRealStream(kCamera, false), kTesselErrNotInitialised);
    // The camera id is checked before the state.
    EXPECT_EQ(tessel->PTZControl(nullptr, 1, 1), kTesselErrFailed);
    // Unlike the requests above, this one answers the general failure, not the missing
    // initialisation.
    EXPECT_EQ(tessel->SubscribeGPSInfo("id", 1), kTesselErrFailed);

    struct Case {
        unsigned ms;
        bool enabled;
        unsigned stored;
    };
    // Values under 5000 ms are raised to it: 1000 and 4999 are stored as 5000, while 5000 and
    // 20000 stay. The last case shows that the value is stored even when the time-out is switched
    // off.
    for (const Case& c : {Case{1000, true, 5000}, Case{4999, true, 5000}, Case{5000, true, 5000},
                          Case{20000, false, 20000}}) {
        EXPECT_EQ(tessel->SetStreamTimeOut(c.ms, c.enabled), 0);
        EXPECT_EQ(tessel->GetStreamTimeOut(), c.stored) << c.ms;
        EXPECT_EQ(tessel->IsStreamTimeOutEnabled(), c.enabled) << c.ms;
    }
    CTessel::DestroyTessel(tessel);
}

TEST(TesselStateTest, ASecondSetNotifierIsRefused) {
    long err = 0;
    CTessel* tessel = CTessel::CreateTessel(1, 0, "127.0.0.1", 0, &err);
    ASSERT_NE(tessel, nullptr);
    NotifierProbe first;
    NotifierProbe second;
    EXPECT_EQ(tessel->SetNotifier(&first), 0);
    EXPECT_EQ(tessel->SetNotifier(&second), -1);
    // Destroyed by hand before the probes leave their scope, so the notifier outlives the object
    // that points to it.
    CTessel::DestroyTessel(tessel);
}

// The text is not resolved as a host name. The failure shows twice: no object is returned and the
// error is negative.
TEST(TesselStateTest, ALocalAddressThatIsNoDottedIpv4FailsTheConnector) {
    long err = 0;
    EXPECT_EQ(CTessel::CreateTessel(1, 0, "localhost", 0, &err), nullptr);
    EXPECT_LT(err, 0);
}

// Gives each test a started platform and client but no login, so that a test can check what
// happens without a session.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fixture_.Start(&error)) << error;
    }
    TesselFixture fixture_{2};
};

TEST_F(SessionTest, LoginRegistersWithTheClientIdAndReturnsTheSessionId) {
    const long id = fixture_.Login();
    EXPECT_GE(id, 0);
    // The client id is the device id of the session's keepalives.
    kvtest::ReceivedRequest keepalive;
    // The login's result does not show the client id, so it is read from the first keepalive that
    // reaches the platform.
    ASSERT_TRUE(fixture_.Platform().WaitForRequest(IsKeepalive, kDeadline, &keepalive));
    EXPECT_EQ(keepalive.deviceId, kMainClientId);
    EXPECT_EQ(fixture_.Platform().RegisteredUsers(),
              std::vector<std::string>{"2:" + std::string(kUser)});

    // The session answers requests; the catalogue reaches the notifier.
    EXPECT_GE(fixture_.Tessel().QueryCamera(), 0);
    // The cameras come later through the notifier, not with the query's return, so they have to be
    // waited for.
    EXPECT_TRUE(
        fixture_.Probe().WaitFor([&] { return fixture_.Probe().Cameras() > 0; }, kDeadline));

    EXPECT_EQ(fixture_.Tessel().Logout(), 0);
    EXPECT_TRUE(fixture_.Platform().WaitForRequest(IsUnregister, kDeadline));
    // Without a session every request is refused.
    EXPECT_EQ(fixture_.Tessel().QueryCamera(), kTesselErrFailed);
    // The first logout already gave up the session, so a second one is refused in the same way as
    // a query.
    EXPECT_EQ(fixture_.Tessel().Logout(), kTesselErrFailed);
}

TEST_F(SessionTest, AFailedLoginReleasesTheSessionAndTheNextOneStartsAfresh) {
    // Address, port and user are right and only the password is wrong, so the failure comes from
    // the registration itself.
    EXPECT_LT(
        fixture_.Tessel().Login("127.0.0.1", fixture_.Platform().SipPort(), kUser, "wrong", 2), 0);
    // A session left over from the failed login would let this query through.
    EXPECT_EQ(fixture_.Tessel().QueryCamera(), kTesselErrFailed);
    // The same object logs in again, without a new Init.
    EXPECT_GE(fixture_.Login(), 0);
    EXPECT_GE(fixture_.Tessel().QueryCamera(), 0);
}

TEST_F(SessionTest, NullTextsAreRefusedBeforeAnythingIsSent) {
    EXPECT_EQ(fixture_.Tessel().Login(nullptr, 1, kUser, kPassword, 2), kTesselErrFailed);
    EXPECT_EQ(fixture_.Tessel().LoginAlarmServer("127.0.0.1", 1, kUser, nullptr, 2),
              kTesselErrFailed);
    EXPECT_EQ(fixture_.Tessel().StartTalkBack(nullptr, false), kTesselErrFailed);
    EXPECT_EQ(fixture_.Tessel().OpenPlaybackStream(nullptr, 0, false), kTesselErrFailed);
    // The platform is running and would have logged any attempt, so zero shows that the null check
    // comes before the first message.
    EXPECT_EQ(fixture_.Platform().CountRequests(IsRegister), 0u);
}

TEST_F(SessionTest, TheAlarmSessionRegistersWithItsOwnIdAtTheAlarmRegistrar) {
    // The alarm service: a registrar of its own, on its own port with its own platform id.
    kvtest::PlatformOptions options;
    // An id of its own, set before Start, keeps this registrar apart from the one the main session
    // uses.
    options.platformId = "34020000002000000099";
    options.users[kUser] = kPassword;
    kvtest::TestPlatform alarm(options);
    std::string error;
    ASSERT_TRUE(alarm.Start(&error)) << error;

    // The main session is opened first, so that both exist side by side and the end of the alarm
    // session can be shown to leave it alone.
    ASSERT_GE(fixture_.Login(), 0);
    const long alarmId =
        fixture_.Tessel().LoginAlarmServer("127.0.0.1", alarm.SipPort(), kUser, kPassword, 2);
    EXPECT_GE(alarmId, 0);
    kvtest::ReceivedRequest keepalive;
    ASSERT_TRUE(alarm.WaitForRequest(IsKeepalive, kDeadline, &keepalive));
    EXPECT_EQ(keepalive.deviceId, kAlarmClientId);
    // One user only: the main session did not register at this platform.
    EXPECT_EQ(alarm.RegisteredUsers().size(), 1u);

    EXPECT_EQ(fixture_.Tessel().LogoutAlarmServer(), 0);
    EXPECT_TRUE(alarm.WaitForRequest(IsUnregister, kDeadline));
    // The alarm session is gone after its logout, and the main session does not stand in for it.
    EXPECT_EQ(fixture_.Tessel().LogoutAlarmServer(), kTesselErrFailed);
    // The main session stays.
    EXPECT_GE(fixture_.Tessel().QueryCamera(), 0);
}

}  // namespace kvtesseltest

}  // namespace session_test
