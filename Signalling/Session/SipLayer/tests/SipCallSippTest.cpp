// Media calls both ways against SIPp: the peer's INVITE with ACK, INFO, MESSAGE and BYE
// inside it, our INVITE with the same, a refused INVITE, and one given up before its answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Signalling/Session/SipLayer/CallReference.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/tests/SipSippSupport.h"
#include "Signalling/Session/SipLayer/tests/SipTestServer.h"

namespace kvsession {
namespace {

using kvsiptest::SippRunner;

// The part before the comma names the sending end and the part after it the receiving end, each an
// id with a number after a colon. The answer to our INVITE must report this string whole, whereas
// an incoming INVITE reports just the sender's id.
constexpr const char* kSubject = "34020000001320000001:0,3402000000:0";
// Used in both directions: as the answer to the peer's INVITE, as the offer in ours, and again as
// the body of our ACK.
constexpr const char* kOurSdp =
    "v=0\r\no=novu 0 0 IN IP4 127.0.0.1\r\ns=Play\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "m=video 20000 RTP/AVP 96\r\na=recvonly\r\na=rtpmap:96 PS/90000\r\n";
constexpr const char* kRtspAnswer = "RTSP/1.0 200 OK\r\nCSeq: 1\r\nSession: 1";
constexpr const char* kPause = "PAUSE RTSP/1.0\r\nCSeq: 1\r\nSession: 7\r\n";
constexpr const char* kMediaStatus =
    "<?xml version=\"1.0\"?>\r\n<Notify><CmdType>MediaStatus</CmdType><SN>9</SN></Notify>\r\n";

int Length(const char* text) { return static_cast<int>(std::strlen(text)); }

// The parameter picks the transport, true for TCP and false for UDP, so each test body runs once
// over either.
class SipCallSippTest : public ::testing::TestWithParam<bool> {
protected:
    bool Tcp() const { return GetParam(); }
};

// The hook plays the application: it answers each request from inside its report, while the test
// body waits for SIPp to finish and then compares the recorded reports by position, in the order
// invite, ack, info, callMessage, bye.
TEST_P(SipCallSippTest, PeerCallsUsAndItsRequestsInsideTheCallAreReportedAndAnswered) {
    SipTestServer server(Tcp());
    server.Notifier().SetHook([](const NotifierCall& c) {
        // The ACK is reported with isAnswer 1 and SIP gives an ACK no response, so it leaves here
        // unanswered.
        if (c.isAnswer != 0) return;
        if (c.op == "invite") {
            EXPECT_EQ(c.session->AnswerInvite(c.id, 0, kOurSdp, Length(kOurSdp)), 0);
        } else if (c.op == "info") {
            // Requests inside the call are answered by transaction id, not call id: the INFO and
            // the MESSAGE share one call id, so it could not tell them apart.
            EXPECT_EQ(
                c.session->AnswerCallRequest(c.transactionId, 0, kRtspAnswer, Length(kRtspAnswer)),
                0);
        } else if (c.op == "callMessage") {
            EXPECT_EQ(c.session->AnswerCallRequest(c.transactionId, 0, nullptr, 0), 0);
        } else if (c.op == "bye") {
            EXPECT_EQ(c.session->AnswerInvite(c.id, 0, nullptr, 0), 0);  // the BYE's turn now
        }
    });
    SippRunner::Options o = PeerOptions("peer_calls_us.xml", Tcp(), server.Port());
    // The session is made for the port SIPp will send from, and before SIPp starts, because
    // requests from an address without a session are refused.
    std::shared_ptr<SipSessionImpl> session = server.PeerSession(kPeerUser, o.localPort);
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    // The reports are counted only after the last expected one, the BYE, has been recorded;
    // counting earlier could find four.
    ASSERT_TRUE(server.Notifier().WaitFor("bye"));

    RecordingNotifier::Calls calls = server.Notifier().All();
    // Fatal on a mismatch, since the checks below index entries 0 to 4.
    ASSERT_EQ(calls.size(), 5u);
    const NotifierCall& invite = calls[0];
    EXPECT_EQ(invite.op, "invite");
    EXPECT_EQ(invite.session, session.get());
    EXPECT_EQ(invite.text, kPeerUser);  // the sender's id of the Subject
    EXPECT_EQ(invite.isAnswer, 0);
    EXPECT_EQ(invite.result, 0);
    EXPECT_NE(invite.body.find("m=video 30000"), std::string::npos);
    int callId = invite.id;
    EXPECT_GT(callId, 0);

    EXPECT_EQ(calls[1].op, "ack");
    EXPECT_EQ(calls[1].id, callId);
    EXPECT_EQ(calls[1].isAnswer, 1);
    EXPECT_EQ(calls[1].body, invite.body);  // the INVITE's SDP
    EXPECT_EQ(calls[2].op, "info");
    EXPECT_EQ(calls[2].id, callId);
    EXPECT_EQ(calls[2].isAnswer, 0);
    // A search limited to position 0 makes this a "starts with" check; the SDP and MediaStatus
    // checks accept their text anywhere.
    EXPECT_EQ(calls[2].body.rfind("PAUSE RTSP/1.0", 0), 0u);
    EXPECT_EQ(calls[3].op, "callMessage");
    EXPECT_NE(calls[3].body.find("MediaStatus"), std::string::npos);
    EXPECT_NE(calls[2].transactionId, calls[3].transactionId);
    EXPECT_EQ(calls[4].op, "bye");
    EXPECT_EQ(calls[4].id, callId);
    EXPECT_EQ(calls[4].isAnswer, 0);
    EXPECT_EQ(calls[4].result, 0);
    EXPECT_TRUE(server.NotifierContractHeld());
}

// The hook accepts the call and then destroys its session, so the peer's later requests belong to
// a call with no session behind it. How they are refused is judged by the SIPp scenario through
// its exit status; the test itself checks that none of them is reported.
TEST_P(SipCallSippTest, RequestsInsideACallWhoseSessionIsGoneAreRefused) {
    SipTestServer server(Tcp());
    server.Notifier().SetHook([&server](const NotifierCall& c) {
        if (c.op != "invite") return;
        c.session->AnswerInvite(c.id, 0, kOurSdp, Length(kOurSdp));
        // Comes after the answer, which still needs the session. The test's own shared pointer
        // keeps the object alive, so the refusals follow from the session's removal and not from
        // the object's end.
        server.Shared()->DestroySession(c.sessionId);
    });
    SippRunner::Options o = PeerOptions("peer_calls_us_session_gone.xml", Tcp(), server.Port());
    std::shared_ptr<SipSessionImpl> session = server.PeerSession(kPeerUser, o.localPort);
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    EXPECT_EQ(server.Notifier().All().size(), 1u);  // the INVITE only
}

// Each step waits for the report of the previous answer before the next request goes out, because
// ACK, INFO, MESSAGE and BYE all refer to the call that the answered INVITE set up. SIPp is
// started first so that it can receive the INVITE.
TEST_P(SipCallSippTest, OurCallRunsThroughAckInfoMessageAndBye) {
    SipTestServer server(Tcp());
    SippRunner::Options o = PlatformOptions("peer_answers_call.xml", Tcp());
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();
    std::shared_ptr<SipSessionImpl> session = server.PeerSession("SipServer", o.localPort);
    RecordingNotifier& n = server.Notifier();

    // A positive result is the call id, and later reports about this call carry the same number.
    long callId = session->Invite(kSubject, kOurSdp, 0, 0);
    ASSERT_GT(callId, 0);
    ASSERT_TRUE(n.WaitFor("invite")) << sipp.Diagnostics();
    NotifierCall answered = n.Of("invite")[0];
    EXPECT_EQ(answered.id, callId);
    EXPECT_EQ(answered.isAnswer, 1);
    EXPECT_EQ(answered.result, 0);
    EXPECT_EQ(answered.text, kSubject);  // our own Subject, whole
    EXPECT_NE(answered.body.find("o=callee"), std::string::npos);

    EXPECT_EQ(session->Ack(callId, kOurSdp, Length(kOurSdp), 0), 0);
    // Returns an id of its own for this request: the report then shows the call in id and this
    // value in transactionId.
    long infoId = session->SendInfo(callId, kPause, Length(kPause), 0);
    ASSERT_GT(infoId, 0);
    ASSERT_TRUE(n.WaitFor("info")) << sipp.Diagnostics();
    NotifierCall info = n.Of("info")[0];
    EXPECT_EQ(info.id, callId);
    EXPECT_EQ(info.transactionId, infoId);
    EXPECT_EQ(info.isAnswer, 1);
    EXPECT_EQ(info.result, 0);
    EXPECT_EQ(info.body.rfind("RTSP/1.0 200 OK", 0), 0u);  // the answer's body

    long messageId = session->SendCallMessage(callId, kMediaStatus, 0, 0);
    ASSERT_GT(messageId, 0);
    ASSERT_TRUE(n.WaitFor("callMessage")) << sipp.Diagnostics();
    NotifierCall message = n.Of("callMessage")[0];
    EXPECT_EQ(message.transactionId, messageId);
    EXPECT_EQ(message.result, 0);
    EXPECT_EQ(message.body, kMediaStatus);  // our own body

    EXPECT_EQ(session->Bye(callId, 0), 0);
    ASSERT_TRUE(n.WaitFor("bye")) << sipp.Diagnostics();
    NotifierCall bye = n.Of("bye")[0];
    EXPECT_EQ(bye.id, callId);
    EXPECT_EQ(bye.isAnswer, 1);
    EXPECT_EQ(bye.result, 0);
    // Checked after the BYE's answer, so that SIPp has had the whole call before its exit status
    // is read.
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    EXPECT_TRUE(server.NotifierContractHeld());
}

// A refusal still arrives as an "invite" answer under the id that Invite returned; the result -1
// marks the failure.
TEST_P(SipCallSippTest, RefusedCallIsReportedWithoutSubject) {
    SipTestServer server(Tcp());
    SippRunner::Options o = PlatformOptions("peer_refuses_call.xml", Tcp());
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();
    std::shared_ptr<SipSessionImpl> session = server.PeerSession("SipServer", o.localPort);
    long callId = session->Invite(kSubject, kOurSdp, 0, 0);
    ASSERT_GT(callId, 0);
    ASSERT_TRUE(server.Notifier().WaitFor("invite")) << sipp.Diagnostics();
    NotifierCall refused = server.Notifier().Of("invite")[0];
    EXPECT_EQ(refused.id, callId);
    // A separate flag is needed because a std::string cannot tell a null text from an empty one.
    EXPECT_TRUE(refused.textNull);
    EXPECT_EQ(refused.isAnswer, 1);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
}

// The first Bye comes before any answer, so it returns kSipDialogNotYet and leaves the call marked
// abandoned. When the late answer arrives it is reported with kSipAbandonedCallAnswered, and the
// hook then sends the ACK and the BYE that really end the call.
TEST_P(SipCallSippTest, CallGivenUpBeforeItsAnswerIsReportedAbandonedAndEnded) {
    SipTestServer server(Tcp());
    // As the facade does: an abandoned call is acknowledged and ended at once.
    server.Notifier().SetHook([](const NotifierCall& c) {
        // Lets the hook act on the late answer alone; the report of the BYE it sends passes
        // through here as well.
        if (c.op != "invite" || c.result != kSipAbandonedCallAnswered) return;
        EXPECT_EQ(c.session->Ack(c.id, nullptr, 0, 0), 0);
        EXPECT_EQ(c.session->Bye(c.id, 0), 0);
    });
    SippRunner::Options o = PlatformOptions("peer_answers_late.xml", Tcp());
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();
    std::shared_ptr<SipSessionImpl> session = server.PeerSession("SipServer", o.localPort);
    long callId = session->Invite(kSubject, kOurSdp, 0, 0);
    ASSERT_GT(callId, 0);
    EXPECT_EQ(session->Bye(callId, 0), kSipDialogNotYet);
    EXPECT_EQ(session->GetDialogId(callId), kDialogAbandoned);
    // Giving up a second time changes nothing: the result is the same and the call stays
    // abandoned.
    EXPECT_EQ(session->Bye(callId, 0), kSipDialogNotYet);

    // The hook sends its BYE in response to the invite report, so once the BYE's answer is in, the
    // invite entry read next exists too.
    ASSERT_TRUE(server.Notifier().WaitFor("bye")) << sipp.Diagnostics();
    NotifierCall answered = server.Notifier().Of("invite")[0];
    EXPECT_EQ(answered.id, callId);
    EXPECT_EQ(answered.result, kSipAbandonedCallAnswered);
    EXPECT_NE(answered.body.find("o=callee"), std::string::npos);
    EXPECT_EQ(server.Notifier().Of("bye")[0].result, 0);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
}

INSTANTIATE_TEST_SUITE_P(Transports, SipCallSippTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Becomes the last part of the test's name, so a failing run ends in
                             // /Tcp or /Udp instead of an index.
                             return info.param ? "Tcp" : "Udp";
                         });

}  // namespace
}  // namespace kvsession
