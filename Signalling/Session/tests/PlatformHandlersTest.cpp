// The handlers and requests against the test platform (a second SIP stack on loopback): a
// logged-in session loads the camera catalogue, takes the platform's alarm and data-update
// notices, and sends a PTZ command and a strategy edit that the platform records.
#include <gtest/gtest.h>

#if KV_HAVE_TEST_PLATFORM

#include <string>

#include "Signalling/Codec/PTZCmdCodec.h"
#include "Signalling/Session/NetServer.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelDll.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/CallbackRecorder.h"
#include "Testing/Platform/PtzCmdText.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"

namespace kvsokeltest {
namespace platform_handlers_test {

using SOKEL_LIB::NetSessionImpl;
using SOKEL_LIB::SokelDll;

constexpr const char* kUser = "34020000002220000002";
constexpr const char* kPassword = "secret";
constexpr const char* kOwnId = "34020000002020000002";
constexpr const char* kCamera = "34020000001310000001";  // the first camera of the fixture
constexpr auto kDeadline = std::chrono::seconds(20);

// The recorder, with the camera catalogue's answer.
class PlatformRecorder : public CallbackRecorder {
public:
    long onQueryCameraR(SOKEL_LIB::NetSession* session, int sn, int result,
                        std::vector<KvDOMAIN::Camera>& cameras) override {
        Add(session, "onQueryCameraR(" + std::to_string(sn) + "," + std::to_string(result) +
                         ",n=" + std::to_string(cameras.size()) + ")");
        return 0;
    }
};

class PlatformHandlersTest : public ::testing::Test {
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
        server_->SetNotifier(&recorder_);
        ASSERT_EQ(server_->Start(), 0);
        session_ = static_cast<NetSessionImpl*>(server_->CreateSession());
        ASSERT_NE(session_, nullptr);
        ASSERT_GE(session_->Login("127.0.0.1", platform_->SipPort(), kOwnId, kUser, kPassword, 2),
                  0);
    }
    void TearDown() override {
        if (server_ != nullptr) {
            EXPECT_EQ(SokelDll::DestroyServer(server_->GetServerID()), 0);
        }
        platform_.reset();
    }

    // The SIP stack's own limits at their real lengths, which a busy peer does not overrun;
    // no test here waits one out.
    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    // Limits at a tenth: a strategy edit's status may take a second under load.
    SokelTime::ScopedScale scale_{0.1};
    PlatformRecorder recorder_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    SOKEL_LIB::NetServer* server_ = nullptr;
    NetSessionImpl* session_ = nullptr;
};

TEST_F(PlatformHandlersTest, ALoggedInClientLoadsCamerasTakesNoticesAndSteersACamera) {
    long sn = session_->QueryCamera();
    ASSERT_GE(sn, 0);
    const std::string cameras = "onQueryCameraR(" + std::to_string(sn) + ",0,";
    ASSERT_TRUE(recorder_.WaitFor(session_, cameras, kDeadline));

    EXPECT_EQ(platform_->SendAlarm(kCamera), 200);
    EXPECT_TRUE(recorder_.WaitFor(session_, "onNotifyClientTrigger(", kDeadline));
    EXPECT_EQ(platform_->SendDataUpdate(1, 2, 3), 200);
    // The notice reaches the notifier after the answer has left.
    EXPECT_TRUE(recorder_.WaitFor(session_, "onDataUpdateNotify(1,2,3)", kDeadline));

    long ptz = session_->PTZControl(kCamera, 3, 5);
    EXPECT_GE(ptz, 0);
    kvtest::ReceivedRequest control;
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.cmdType == "DeviceControl"; }, kDeadline,
        &control));
    EXPECT_EQ(control.root, "Control");
    EXPECT_EQ(control.sn, ptz);
    EXPECT_EQ(control.deviceId, kCamera);
    EXPECT_NE(control.body.find("<PTZCmd>" + BuildPTZCmd(77, 3, 5, 0, 0) + "</PTZCmd>"),
              std::string::npos)
        << control.body;

    // A strategy edit is answered by the platform's ResponseStatus of its SN.
    platform_->SetStrategyStatus(7);
    EXPECT_EQ(session_->DelDecStrategy("41010000002400000001"), 7);
}

// The platform reads each tour and scan command on its own terms: a tour point carries its
// preset, the others their group and speed.
TEST_F(PlatformHandlersTest, TourAndScanCommandsReachThePlatformWithTheirData) {
    struct Case {
        const char* name;
        int command, group, value;
        kvtest::PtzInstruction expected;
    } cases[] = {
        {"add tour point", 22, 3, 7, {0x84, 3, 7, 0}},
        {"delete tour point", 25, 3, 7, {0x85, 3, 7, 0}},
        {"start tour", 26, 3, 0, {0x88, 3, 0, 0}},
        {"set tour speed", 24, 2, 9, {0x86, 2, 9, 0}},
        {"run scan", 33, 4, 0, {0x89, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform_->ClearRequests();
        long sn = session_->PTZCruise(kCamera, c.command, c.group, c.value);
        ASSERT_GE(sn, 0);
        kvtest::ReceivedRequest control;
        ASSERT_TRUE(platform_->WaitForRequest(
            [sn](const kvtest::ReceivedRequest& r) {
                return r.cmdType == "DeviceControl" && r.sn == sn;
            },
            kDeadline, &control));
        kvtest::PtzInstruction got;
        ASSERT_TRUE(kvtest::ReadPtzCmd(control.body, &got)) << control.body;
        EXPECT_EQ(got.instruction, c.expected.instruction);
        EXPECT_EQ(got.data1, c.expected.data1);
        EXPECT_EQ(got.data2, c.expected.data2);
    }
}

}  // namespace platform_handlers_test
}  // namespace kvsokeltest

#endif  // KV_HAVE_TEST_PLATFORM
