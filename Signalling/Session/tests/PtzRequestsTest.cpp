// The PTZ operations and the device-status notice: what they send, and what they return
// after the peer's answer.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Codec/PTZCmdCodec.h"
#include "Signalling/Session/tests/BodyElement.h"
#include "Signalling/Session/tests/FakeSignalling.h"

namespace kvsokeltest {
namespace ptz_requests_test {

using SOKEL_LIB::NetSessionImpl;

constexpr auto kDeadline = std::chrono::seconds(10);
// Digits 11 to 13 of an ID are its type code: 131 here, 118 for the alarm box below.
constexpr const char* kCamera = "34020000001310000001";
constexpr const char* kAlarmBox = "34020000001180000001";  // type code 118

// Runs a session on a fake SIP layer. sip_ is the fake session beneath session_, where the tests
// read what was sent.
class PtzRequestsTest : public ::testing::Test {
protected:
    PtzRequestsTest() {
        session_ = fake_.QuietSession();
        sip_ = fake_.SipOf(session_);
    }

    // The last MESSAGE the session sent of a kind.
    FakeRequest LastOf(const std::string& text) {
        // Each match overwrites the one before, so the last remains. With no match the result is
        // an empty request, and an empty body therefore means that nothing of the kind was sent.
        FakeRequest last;
        for (const FakeRequest& r : sip_->RequestsOf("MESSAGE")) {
            if (r.body.find(text) != std::string::npos) last = r;
        }
        return last;
    }
    FakeRequest LastControl() { return LastOf("<Control>"); }
    // A notice has the same CmdType as the session's own keepalives, so it is found by the
    // device's ID.
    FakeRequest LastNotice() { return LastOf(kAlarmBox); }

    FakeSignalling fake_;
    NetSessionImpl* session_ = nullptr;
    std::shared_ptr<FakeSipSession> sip_;
};

TEST_F(PtzRequestsTest, EachOperationSendsItsCommandToTheCameraAndReturnsItsSn) {
    // Set before the first command, because an operation returns only when its answer has come or
    // its wait has ended.
    fake_.AnswerMessages(0);
    // The slot of a value depends on the command. PTZCruise with command 23 and values 4 and 9
    // puts the 9 in the third argument of BuildPTZCmd; with command 22 the same 9 goes in the
    // fifth.
    struct Case {
        const char* name;
        std::function<long(NetSessionImpl*)> send;
        // Built with the codec itself, so the table checks which value goes where and not the
        // encoding of the command.
        std::string ptzCmd;
    } cases[] = {
        {"control", [](NetSessionImpl* s) { return s->PTZControl(kCamera, 3, 5); },
         BuildPTZCmd(77, 3, 5, 0, 0)},
        {"preset", [](NetSessionImpl* s) { return s->PTZPreset(kCamera, 19, 3); },
         BuildPTZCmd(77, 19, 0, 0, 3)},
        {"track", [](NetSessionImpl* s) { return s->PTZTrack(kCamera, 28, 2); },
         BuildPTZCmd(77, 28, 0, 2, 0)},
        {"cruise", [](NetSessionImpl* s) { return s->PTZCruise(kCamera, 23, 4, 9); },
         BuildPTZCmd(77, 23, 9, 4, 0)},
        {"scan", [](NetSessionImpl* s) { return s->PTZScan(kCamera, 23, 4, 9); },
         BuildPTZCmd(77, 23, 9, 4, 0)},
        {"tour point added", [](NetSessionImpl* s) { return s->PTZCruise(kCamera, 22, 4, 9); },
         BuildPTZCmd(77, 22, 0, 4, 9)},
        {"tour point deleted", [](NetSessionImpl* s) { return s->PTZScan(kCamera, 25, 4, 9); },
         BuildPTZCmd(77, 25, 0, 4, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long sn = c.send(session_);
        FakeRequest sent = LastControl();
        // Stops here if nothing was sent, so the checks below do not run on an empty body.
        ASSERT_NE(sent.body.find("<Control>"), std::string::npos);
        EXPECT_EQ(ElementOrNone(sent.body, "CmdType"), "DeviceControl");
        EXPECT_EQ(ElementOrNone(sent.body, "SN"), std::to_string(sn));
        EXPECT_EQ(ElementOrNone(sent.body, "DeviceID"), kCamera);
        EXPECT_EQ(ElementOrNone(sent.body, "PTZCmd"), c.ptzCmd);
        EXPECT_EQ(ElementOrNone(sent.body, "Info"), "<ControlPriority>1</ControlPriority>");
    }
}

TEST_F(PtzRequestsTest, ARefusedOrUnansweredCommandFailsWithItsText) {
    // Must exist before the call, since it is to hold the text the call writes. The two texts are
    // a general failure and the details, here command 3 at speed 5.
    kvwin::DebugOutputCapture capture;
    fake_.AnswerMessages(486);
    EXPECT_EQ(session_->PTZControl(kCamera, 3, 5), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("Sokel--->发送云台操作失败."));
    EXPECT_TRUE(capture.Contains("Sokel--->云台控制命令:3,速度:5."));
}

TEST_F(PtzRequestsTest, WithoutAnOnlineSessionNothingIsSentButTheSnIsDrawn) {
    session_->SetState(SOKEL_LIB::kLost);
    // An SN is used up even when nothing goes out, so gaps in the sequence are normal.
    int before = session_->CurrentSn();
    EXPECT_EQ(session_->PTZPreset(kCamera, 19, 1), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->CurrentSn(), before + 1);
    // Online again, so that the next failure is due to the ID alone, which has 21 digits instead
    // of 20.
    session_->SetState(SOKEL_LIB::kOnline);
    // A camera id longer than its field names no camera.
    EXPECT_EQ(session_->PTZControl("340200000013100000011", 3, 5), SOKEL_LIB::kErrNotDone);
    // Covers both calls: neither the lost state nor the overlong ID let a command through.
    EXPECT_EQ(LastControl().body, "");
}

TEST(PtzSerialisation, CommandsOfAnyCameraWaitForTheOneBeforeThem) {
    FakeSignalling fake(1.0);  // real limits: only the answer ends the first wait
    NetSessionImpl* session = fake.OnlineSession();
    auto sip = fake.SipOf(session);
    auto isPtz = [](const FakeRequest& r) { return r.body.find("PTZCmd") != std::string::npos; };
    // Runs on another thread because the call blocks. No answer is set up yet, so it stays waiting
    // until the test delivers one.
    auto first = std::async(std::launch::async, [&] { return session->PTZControl(kCamera, 3, 1); });
    FakeRequest one;
    // The second command may start only after the first has been sent, or their order would be
    // open.
    ASSERT_TRUE(sip->WaitForRequest(isPtz, kDeadline, &one));
    auto second = std::async(std::launch::async,
                             [&] { return session->PTZControl("34020000001310000002", 4, 1); });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // Asks without waiting whether two commands have been sent. Together with the pending future
    // it shows that the second is held back before sending, although it is for another camera.
    EXPECT_FALSE(sip->WaitForRequest(isPtz, std::chrono::milliseconds(0), nullptr, 2));
    // Answers messages sent from now on, so it must come before the first is released: the second
    // goes out right after. The first was sent earlier and gets its answer by hand in the next
    // line.
    fake.AnswerMessages(0);
    fake.Sip().DeliverAnswer(sip, one.id, 0, one.body);
    EXPECT_GE(first.get(), 0);
    EXPECT_GE(second.get(), 0);
}

TEST_F(PtzRequestsTest, ADeviceStatusNoticeIsAKeepaliveOnTheDevicesBehalf) {
    fake_.AnswerMessages(0);
    // Success is 0 here, not an SN as for the PTZ operations.
    EXPECT_EQ(session_->NotifyDeviceStatus(kAlarmBox, false), 0);
    FakeRequest sent = LastNotice();
    EXPECT_EQ(ElementOrNone(sent.body, "CmdType"), "Keepalive");
    EXPECT_EQ(ElementOrNone(sent.body, "DeviceID"), kAlarmBox);
    EXPECT_EQ(ElementOrNone(sent.body, "Status"), "ERROR");
    EXPECT_EQ(session_->NotifyDeviceStatus(kAlarmBox, true), 0);
    EXPECT_EQ(ElementOrNone(LastNotice().body, "Status"), "OK");

    // Our keepalives stay answered; the device's notice is refused.
    fake_.Sip().SetResponder([this](FakeSipSession& ss, const FakeRequest& r) {
        if (r.kind != "MESSAGE") return;
        // Only messages that name the alarm box are refused. Refusing the session's own keepalives
        // too could make it count as lost and fail the notice for another reason.
        int code = r.body.find(kAlarmBox) != std::string::npos ? 403 : 0;
        fake_.Sip().DeliverAnswer(fake_.Sip().Session(ss.GetSessionID()), r.id, code, r.body);
    });
    kvwin::DebugOutputCapture capture;
    EXPECT_EQ(session_->NotifyDeviceStatus(kAlarmBox, true), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("Sokel--->设备状态通知失败."));
}

TEST_F(PtzRequestsTest, ANoticeForANonDeviceIdIsAnsweredIntoTheKeepaliveAndTimesOut) {
    // Each message is answered with success, so the failure can come only from the call's own wait
    // running out.
    fake_.AnswerMessages(0);
    // The platform's own id (type code 200): its answer goes to the keepalive slot.
    EXPECT_EQ(session_->NotifyDeviceStatus("34020000002000000001", true), SOKEL_LIB::kErrNotDone);
}

TEST_F(PtzRequestsTest, StoppingEndsAWaitingCommandAtOnce) {
    auto pending =
        std::async(std::launch::async, [&] { return session_->PTZControl(kCamera, 3, 1); });
    // Makes sure the command has been sent and is waiting for its answer before the session is
    // stopped. Nothing answers it, so it ends with the ordinary failure code.
    ASSERT_TRUE(sip_->WaitForRequest(
        [](const FakeRequest& r) { return r.body.find("PTZCmd") != std::string::npos; },
        kDeadline));
    session_->StopThreadGroup();
    EXPECT_EQ(pending.get(), SOKEL_LIB::kErrNotDone);
}

}  // namespace ptz_requests_test
}  // namespace kvsokeltest
