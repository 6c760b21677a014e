// The handlers' own rules beyond their table rows: bodies that do not read, the keepalive's
// states and answers, PTZ command ranges, the one subscription taken, notices only the
// platform may give, passwords kept out of the log, and the commands that come in a call.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Codec/PTZCmdCodec.h"
#include "Signalling/Session/LoggedBody.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/CallbackRecorder.h"
#include "Signalling/Session/tests/FakeSignalling.h"
#include "Signalling/Session/tests/HandlerTestAccess.h"
#include "Signalling/Session/tests/SipAnswer.h"

namespace kvsokeltest {
namespace handler_rules_test {

using SOKEL_LIB::HandlerTestAccess;
using SOKEL_LIB::NetSessionImpl;

// Only an upper bound: a wait ends as soon as its request is there, so a passing test does not
// spend it.
constexpr auto kDeadline = std::chrono::seconds(10);
// Digits 11 to 13 carry the type code, here 131.
constexpr const char* kCamera = "34020000001310000001";
constexpr const char* kPeer = "34020000002050000001";  // an encoder (type code 205)
constexpr const char* kPeerPassword = "peer-secret";

// Changes the first occurrence only. Text without it comes back as it was, so a test that edits a
// body depends on the codec's exact spelling of the element.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The PTZ address 77 stands in none of the callback texts the tests expect, so a handler passing
// it on in place of another field would show.
std::string PtzBody(int sn, int command, int speed, int group, int preset) {
    PTZControlCmd r;
    r.SN = sn;
    CopyText(r.DeviceID, kCamera);
    r.PTZAddress = 77;
    r.Command = command;
    r.Speed = speed;
    r.GroupNo = group;
    r.PresetNo = preset;
    r.ControlPriority = 1;
    std::string xml;
    EXPECT_TRUE(GetPTZControlCmdXML(r, xml));
    return xml;
}

// The same body serves as a session's own keepalive and as a device's status notice; the id
// decides which of them it is, and status matters for the second.
std::string KeepaliveBody(const std::string& id, int status = 1) {
    KeepAliveNotifyCmd r;
    r.SN = 5;
    CopyText(r.DeviceID, id);
    r.Status = status;
    std::string xml;
    EXPECT_TRUE(GetKeepAliveNotifyCmdXML(r, xml));
    return xml;
}

// Gives each test a session logged in with the platform, its SIP side and a recorder of its
// callbacks. The recorder is attached after the login, so nothing reported before that is in it.
// The peer password is set on the server up front, for the tests that let a peer register.
class HandlerRulesTest : public ::testing::Test {
protected:
    HandlerRulesTest() {
        fake_.Server().SetPeerPassword(kPeerPassword);
        session_ = fake_.OnlineSession();
        sip_ = fake_.SipOf(session_);
        session_->SetNotifier(&recorder_);
    }

    // The SIP answer to a request of the platform session, once delivered.
    SipAnswer Request(const std::string& body) { return RequestOn(sip_, body); }
    // Once Drain returns, the handler has run on the listen thread and an answer it gave is in the
    // session's log. A missing answer is therefore a result, not a matter of waiting longer.
    SipAnswer RequestOn(const std::shared_ptr<FakeSipSession>& sip, const std::string& body) {
        int tid = fake_.Sip().DeliverRequest(sip, body);
        fake_.Sip().Drain();
        return AnswerTo(*sip, tid);
    }
    // The names of the slots that an answer with this body wakes. The ids start at 800001, far
    // above those the fake server counts from 1, so they do not meet the id of a real request such
    // as a keepalive.
    std::vector<std::string> Woken(const std::string& body) {
        static long next = 800000;
        long tid = ++next;
        // Comes before the delivery, because the listen thread may handle the answer as soon as it
        // is posted.
        HandlerTestAccess::Expect(*session_, tid);
        fake_.Sip().DeliverAnswer(sip_, tid, 0, body);
        fake_.Sip().Drain();
        return HandlerTestAccess::Woken(*session_, tid);
    }
    // A peer logged in with our server, Online, reporting to the recorder.
    NetSessionImpl* Peer(std::shared_ptr<FakeSipSession>* sip) {
        *sip = std::static_pointer_cast<FakeSipSession>(fake_.Sip().CreateSession());
        (*sip)->SetRemoteUser(kPeer);
        // The response is what CheckAuthorization yields for the password the fixture gave the
        // server, so the login is accepted.
        fake_.Sip().DeliverRegister(*sip, kPeer, FakeSipSession::DigestFor(kPeerPassword), 3600, 0);
        fake_.Sip().Drain();
        // The library makes its session while handling the REGISTER, so the lookup has to follow
        // the Drain. It goes by the id of the SIP session.
        auto* peer =
            static_cast<NetSessionImpl*>(fake_.Server().GetSession((*sip)->GetSessionID()));
        // The ASSERT macros need a function returning void, so the failure is recorded here and
        // null returned; callers assert on it.
        EXPECT_NE(peer, nullptr);
        if (peer == nullptr) return nullptr;
        EXPECT_EQ(peer->GetState(), SOKEL_LIB::kOnline);
        peer->SetNotifier(&recorder_);
        return peer;
    }

    // Declared first: the sessions the fake holds call it until the fake is gone.
    CallbackRecorder recorder_;
    FakeSignalling fake_;
    NetSessionImpl* session_ = nullptr;
    std::shared_ptr<FakeSipSession> sip_;
};

// A 200 says only that the message arrived: an unreadable query gets it as well. The two responses
// get no SIP answer at all, and none of the four bodies leads to a callback.
TEST_F(HandlerRulesTest, BodiesThatDoNotReadAreAnsweredAndDroppedExceptTheTwoThatWaitForThem) {
    InfoQueryCmd query;
    query.CmdType = kCmdPrivilegeCatalog;
    query.SubType = 1;
    CopyText(query.DeviceID, kCamera);
    std::string privileges;
    ASSERT_TRUE(GetInfoQueryCmdXML(query, privileges));
    // The record check of the privilege query: SubType is required.
    EXPECT_EQ(Request(Replace(privileges, "<SubType>1</SubType>", "")), SipAnswer::k200);

    // The command type is complete but Query is never closed, so the type can be told while the
    // XML does not parse.
    const std::string broken = "<?xml version=\"1.0\"?><Query><CmdType>AddDecStrategy</CmdType>";
    EXPECT_EQ(Request(broken), SipAnswer::k200);
    // Both break off inside SN, so there is no number to say which request they belong to.
    const char* unanswered[] = {
        "<?xml version=\"1.0\"?><Response><CmdType>ChangePWResponse</CmdType><SN>",
        "<?xml version=\"1.0\"?><Response><CmdType>ResponseStatus</CmdType><SN>",
    };
    for (const char* body : unanswered) EXPECT_EQ(Request(body), SipAnswer::kNone) << body;
    EXPECT_TRUE(recorder_.TextsOf(session_).empty());
}

// The second body differs only in the slashes of its start time; it is answered 200 but reports
// nothing, which is why a single text is expected for two requests. The end time written with a T
// arrives with a space, and the types 7 and 2 give the mask 2.
TEST_F(HandlerRulesTest, RecordSearchTimesMustReadAndOnlyTheKnownTypesMakeTheMask) {
    RecordInfoQueryCmd r;
    r.SN = 3;
    CopyText(r.DeviceID, kCamera);
    r.HasStartTime = true;
    r.StartTime = "2024-01-02 03:04:05";
    r.HasEndTime = true;
    r.EndTime = "2024-01-02T04:05:06";
    r.HasType = true;
    r.Type = {7, 2};  // "all" is no bit of the mask
    std::string body;
    ASSERT_TRUE(GetRecordInfoQueryCmdXML(r, body));
    EXPECT_EQ(Request(body), SipAnswer::k200);
    EXPECT_EQ(Request(Replace(body, "2024-01-02 03:04:05", "2024/01/02 03:04:05")),
              SipAnswer::k200);
    EXPECT_EQ(recorder_.TextsOf(session_),
              std::vector<std::string>{std::string("onSearchRecordFileByTime(") + kCamera +
                                       ",0,3,2024-01-02 03:04:05,2024-01-02 04:05:06,2)"});
}

// Each case fills the fields its callback reports with distinct values, so a mix-up of speed,
// group and preset shows: command 23 with speed 7 and group 3 must arrive as 3,7. Command 18
// belongs to no range and is answered 200 without a callback.
TEST_F(HandlerRulesTest, PtzCommandsGoToTheCallbackOfTheirRange) {
    struct Case {
        int command, speed, group, preset;
        std::string callback;  // empty: dropped
    } cases[] = {
        {1, 9, 0, 0, "onPTZControl(%s,1,1,9)"},    {21, 0, 0, 4, "onPTZPreset(%s,1,21,4)"},
        {23, 7, 3, 0, "onPTZCruise(%s,1,23,3,7)"}, {29, 0, 6, 0, "onPTZTrack(%s,1,29,6)"},
        {33, 0, 2, 0, "onPTZScan(%s,1,33,2,0)"},   {18, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // One recorder serves all cases, so the texts of the one before must go.
        recorder_.Clear();
        EXPECT_EQ(Request(PtzBody(1, c.command, c.speed, c.group, c.preset)), SipAnswer::k200);
        std::vector<std::string> expected;
        if (!c.callback.empty()) expected.push_back(Replace(c.callback, "%s", kCamera));
        EXPECT_EQ(recorder_.TextsOf(session_), expected);
    }
}

// A round trip: the body that PTZTrack builds in one session is fed to the other as a request, so
// sender and handler must agree on the field holding the track number. The expected SN is the one
// PTZTrack returned.
TEST_F(HandlerRulesTest, ATrackCommandSentByPtzTrackArrivesWithItsTrackNumber) {
    // Needed before the command is sent, since by default the fake answers only keepalives.
    fake_.AnswerMessages(0);
    NetSessionImpl* other = fake_.OnlineSession();
    long sn = other->PTZTrack(kCamera, 28, 6);
    ASSERT_GE(sn, 0);
    FakeRequest sent;
    // The new session also sends keepalives as MESSAGEs, so the command is picked out by its body.
    ASSERT_TRUE(fake_.SipOf(other)->WaitForRequest(
        [](const FakeRequest& r) { return r.body.find("PTZCmd") != std::string::npos; }, kDeadline,
        &sent));
    EXPECT_EQ(Request(sent.body), SipAnswer::k200);
    EXPECT_EQ(recorder_.TextsOf(session_),
              std::vector<std::string>{std::string("onPTZTrack(") + kCamera + "," +
                                       std::to_string(sn) + ",28,6)"});
}

TEST_F(HandlerRulesTest, APasswordInALoggedBodyNeverReachesTheLog) {
    kvwin::DebugOutputCapture capture;
    std::string body =
        Replace(PtzBody(2, 3, 5, 0, 0), "<Info>", "<Password>hunter2</Password><Info>");
    EXPECT_EQ(Request(body), SipAnswer::k200);
    // Shows that the body was logged at all; without this the next check would pass on an empty
    // log.
    EXPECT_TRUE(capture.Contains("PTZCmd"));
    EXPECT_FALSE(capture.Contains("hunter2"));

    // The element goes together with its content, also when it is self-closing or has attributes.
    // A longer name that merely begins with Password stays, and an element that is not closed
    // takes the rest of the text with it, so a cut-off body cannot leak its password.
    struct Case {
        const char* body;
        const char* logged;
    } cases[] = {
        {"<a><Password>x</Password><b/></a>", "<a><b/></a>"},
        {"<a><Password/><Password a=\"1\">y</Password></a>", "<a></a>"},
        {"<a><PasswordHint>h</PasswordHint></a>", "<a><PasswordHint>h</PasswordHint></a>"},
        {"<a><Password>never closed", "<a>"},
    };
    for (const Case& c : cases) EXPECT_EQ(SOKEL_LIB::WithoutPasswords(c.body), c.logged);
}

// The refused subscription is answered with a failure and leaves no callback. The one for the
// video wall is passed on even with Enable 0, so switching it off reaches the application too;
// that 0 is the last value of the expected text.
TEST_F(HandlerRulesTest, OnlyTheVideoWallSubscriptionIsTaken) {
    MessageSubscribeCmd r;
    r.CmdType = kCmdStatusSubscribe;
    r.Enable = 1;
    std::string other;
    ASSERT_TRUE(GetMessageSubscribeCmdXML(r, other));
    EXPECT_EQ(Request(other), SipAnswer::kFailure);
    r.CmdType = kCmdSubscribeDecWall;
    r.Enable = 0;
    std::string wall;
    ASSERT_TRUE(GetMessageSubscribeCmdXML(r, wall));
    EXPECT_EQ(Request(wall), SipAnswer::k200);
    EXPECT_EQ(recorder_.TextsOf(session_), std::vector<std::string>{"onSubscribe(1,0)"});
}

TEST_F(HandlerRulesTest, AKeepaliveIsAnsweredByTheSessionsStateAndStampedOnlyWhenOnline) {
    // A registered peer's own id: answered, stamped, no device status.
    std::shared_ptr<FakeSipSession> peerSip;
    NetSessionImpl* peer = Peer(&peerSip);
    ASSERT_NE(peer, nullptr);
    // Older than any keepalive of this test, not old enough for the peer to be lost.
    uint32_t old = SokelTime::Now() - 100;
    peer->SetLastKeepalive(old);
    EXPECT_EQ(RequestOn(peerSip, KeepaliveBody(kPeer)), SipAnswer::k200);
    // Taken as an unsigned difference, which stays right when the 32-bit clock wraps. A stamp left
    // alone would give 0.
    EXPECT_GT(peer->GetLastKeepalive() - old, 0u);
    EXPECT_TRUE(recorder_.TextsOf(peer).empty());
    // A camera's status.
    EXPECT_EQ(RequestOn(peerSip, KeepaliveBody(kCamera, 0)), SipAnswer::k200);
    // Only the camera's notice is in the list: the peer's own keepalive before it added nothing.
    EXPECT_EQ(recorder_.TextsOf(peer),
              std::vector<std::string>{std::string("onNotifyDeviceStatus(") + kCamera + ",0)"});

    // A session of ours that never logged in (so it sends no keepalive of its own): refused
    // while Idle, unanswered while Lost, nothing stamped.
    NetSessionImpl* idle = fake_.NewSession();
    idle->SetNotifier(&recorder_);
    auto idleSip = fake_.SipOf(idle);
    EXPECT_EQ(RequestOn(idleSip, KeepaliveBody(kCamera)), SipAnswer::kFailure);
    // Set by hand, so that one session shows both states without waiting for a real loss.
    idle->SetState(SOKEL_LIB::kLost);
    EXPECT_EQ(RequestOn(idleSip, KeepaliveBody(kCamera)), SipAnswer::kNone);
    EXPECT_EQ(idle->GetLastKeepalive(), 0u);
    EXPECT_TRUE(recorder_.TextsOf(idle).empty());
}

// The answer comes back with the request's own body, and keepalives and device status notices
// share its form, so the type code in digits 11 to 13 has to tell which request was answered. The
// last id has only 12 digits, too few for a type code, and counts as a keepalive.
TEST_F(HandlerRulesTest, TheAnswerToOurKeepaliveBodyWakesTheSlotItsDeviceIdNames) {
    struct Case {
        std::string id;
        const char* slot;
    } cases[] = {
        {"34020000001180000001", "deviceStatusNotice"},  // 118
        {"34020000001110000001", "deviceStatusNotice"},  // 111
        {"34020000001320000001", "deviceStatusNotice"},  // 132
        {"34020000002000000001", "keepalive"},           // 200
        {"340200000011", "keepalive"},                   // no device code
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Woken(KeepaliveBody(c.id)), std::vector<std::string>{c.slot}) << c.id;
    }
}

// With an empty list there is no first entry to read: the notice is still answered 200, and no
// callback comes.
TEST_F(HandlerRulesTest, AServiceStatusNoticeReportsItsFirstEntryOrNothing) {
    ServiceImplStatusNotifyCmd r;
    r.SN = 4;
    std::string empty;
    ASSERT_TRUE(GetServiceImplStatusNotifyCmdXML(r, empty));
    EXPECT_EQ(Request(empty), SipAnswer::k200);
    EXPECT_TRUE(recorder_.TextsOf(session_).empty());
}

TEST_F(HandlerRulesTest, MarkUploadsTellUploadFromDeletionAndDropOtherKinds) {
    RecordMarkOperationCmd r;
    r.SN = 9;
    // Agrees with the number of entries in the list below.
    r.SumNum = 2;
    r.RecordMarkList.resize(2);
    CopyText(r.RecordMarkList[0].MarkID, "M1");
    CopyText(r.RecordMarkList[1].MarkID, "M2");
    for (int operate : {1, 3}) {
        r.OperateType = operate;
        std::string body;
        ASSERT_TRUE(GetRecordMarkOperationCmdXML(r, body));
        EXPECT_EQ(Request(body), SipAnswer::k200);
    }
    // Both kinds were answered 200, but the two requests make one callback: a deletion naming both
    // marks in list order. The other kind is dropped without a report.
    EXPECT_EQ(recorder_.TextsOf(session_),
              std::vector<std::string>{"onDeleteRecordMark(9,[M1 M2])"});
}

// Sends the same four notices that the platform may give from a registered peer. Each must be
// refused and change nothing, or any device logged in with our server could end sessions or
// restart equipment.
TEST_F(HandlerRulesTest, LogOffReloginAndRestartNoticesAreTakenOnlyFromThePlatform) {
    std::shared_ptr<FakeSipSession> peerSip;
    NetSessionImpl* peer = Peer(&peerSip);
    ASSERT_NE(peer, nullptr);
    ForceUserOfflineNotifyCmd offline;
    offline.PersistTime = 60;
    CommonNotifyCmd restart;
    restart.ID = "E1";
    ClientUserReLoginNotifyCmd relogin;
    std::vector<std::string> bodies(4);
    ASSERT_TRUE(GetForceUserOfflineNotifyCmdXML(offline, bodies[0]));
    restart.CmdType = kCmdRestartEncoder;
    ASSERT_TRUE(GetCommonNotifyCmdXML(restart, bodies[1]));
    restart.CmdType = kCmdRestartDecoder;
    ASSERT_TRUE(GetCommonNotifyCmdXML(restart, bodies[2]));
    ASSERT_TRUE(GetClientUserReLoginNotifyCmdXML(relogin, bodies[3]));
    for (const std::string& body : bodies) {
        EXPECT_EQ(RequestOn(peerSip, body), SipAnswer::kFailure) << body;
    }
    EXPECT_TRUE(recorder_.TextsOf(peer).empty());
    // The refusal has to come before any effect: the peer stays logged in, as it reported nothing
    // above.
    EXPECT_EQ(peer->GetState(), SOKEL_LIB::kOnline);

    // The platform's own re-login notice ends the session's threads, even unread.
    EXPECT_EQ(Request("<?xml version=\"1.0\"?><Notify><CmdType>ClientUserReLogin</CmdType>"),
              SipAnswer::k200);
    // Checked last, because the session is of no further use once its threads are told to end. The
    // body was cut off, so the command type alone is enough for this.
    EXPECT_TRUE(session_->IsStopping());
}

// The bodies carry handle 7 while the calls are 33 and 34, and the callbacks must show the latter.
// The handlers are called directly on the test's thread, so their results and texts are there on
// return and no Drain is needed.
TEST_F(HandlerRulesTest, CommandsInACallNameTheCallNotTheBodysHandle) {
    LockStreamCmd lock;
    lock.SN = 8;
    lock.Handle = 7;
    lock.Enable = true;
    std::string body;
    ASSERT_TRUE(GetLockStreamCmdXML(lock, body));
    EXPECT_EQ(session_->OnQueryLockStream(sip_.get(), 33, body), 0);
    LockStreamNotifyCmd notice;
    notice.SN = 9;
    notice.Handle = 7;
    std::string noticeBody;
    ASSERT_TRUE(GetLockStreamNotifyCmdXML(notice, noticeBody));
    EXPECT_EQ(session_->OnNotifyLockStreamNotify(sip_.get(), 34, noticeBody), 0);
    EXPECT_EQ(recorder_.TextsOf(session_),
              (std::vector<std::string>{"onLockStream(8,33,1)", "onLockStreamNotify(9,34,0)"}));
    // With nobody to pass the command to, the handler must report failure instead of 0.
    session_->SetNotifier(nullptr);
    EXPECT_NE(session_->OnQueryLockStream(sip_.get(), 33, body), 0);
}

TEST_F(HandlerRulesTest, AStatusInACallAnswersTheStreamLockOfItsSn) {
    std::string info;
    // LockStream waits for the peer's status, so it runs on a thread of its own while the test
    // plays the peer. info is declared first and so outlives the future, whose destructor waits
    // for that thread.
    auto lock = std::async(std::launch::async, [&] { return session_->LockStream(5, true, info); });
    FakeRequest sent;
    ASSERT_TRUE(sip_->WaitForRequest([](const FakeRequest& r) { return r.kind == "INFO"; },
                                     kDeadline, &sent));
    LockStreamCmd asked;
    // The SN is drawn inside LockStream, so the test can learn it only from the body that was
    // sent.
    ASSERT_TRUE(ParseLockStreamCmdXML(asked, sent.body));
    ResponseStatusCmd status;
    status.SN = asked.SN;
    status.Status = 3;
    status.Info = "held by another user";
    std::string body;
    ASSERT_TRUE(GetResponseStatusCmdXML(status, body));
    // A status that does not read is refused and must leave the waiting call alone; the good one
    // after it still has to find it waiting.
    EXPECT_NE(session_->OnCallResponseStatus(sip_.get(), 5, "<Response><SN>"), 0);
    EXPECT_EQ(session_->OnCallResponseStatus(sip_.get(), 5, body), 0);
    // The result is the Status value of the answer. get also has to come before info is read,
    // since the other thread writes that string and is finished with it only now.
    EXPECT_EQ(lock.get(), 3);
    EXPECT_EQ(info, "held by another user");
}

}  // namespace handler_rules_test
}  // namespace kvsokeltest
