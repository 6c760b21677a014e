// Media sessions this client opens: the INVITE's Subject and exact SDP, the rules a media
// description must meet, the answers to a peer's invitations, MANSRTSP controls with their
// CSeq and line sets, end notices, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>

#include "Common/Domain/CopyText.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/SipLayer/INotifier.h"
#include "Signalling/Session/SipLayer/SdpCodec.h"
#include "Signalling/Session/tests/ResourceSessionFixture.h"

namespace kvsokeltest {
namespace media_call_test {

using SOKEL_LIB::NetSessionImpl;

constexpr const char* kCamera = "12345678901234567890";

// A description that the live, playback and download invitations accept: an address, a video port
// and two payload types. The tests spoil one part at a time, for example by passing "" as the
// address.
KvDOMAIN::MediaInfo VideoAt(const char* ip) {
    KvDOMAIN::MediaInfo media;
    CopyText(media.ConnectionAddress, ip);
    media.VideoPresent = true;
    media.VideoTransport = 3;
    media.VideoPort = 6000;
    media.VideoPayloadCount = 2;
    media.VideoPayloads[0] = 96;
    media.VideoPayloads[1] = 98;
    // Appears in the SDP as the line y=100.
    CopyText(media.Ssrc, "100");
    return media;
}

// A full hour on 7 March 2015. The smaller fields keep the defaults of the type, so two hours give
// a simple span.
HLV_DATA_TYPE::HLV_TIME Time(int hour) {
    HLV_DATA_TYPE::HLV_TIME t;
    t.year = 2015;
    t.month = 3;
    t.day = 7;
    t.hour = hour;
    return t;
}

// Matches whole lines only: "l=1" is not found in "l=10". The line break put in front lets the
// very first line match as well, and the last line counts only if it ends in CRLF.
bool HasLine(const std::string& text, const std::string& line) {
    return ("\r\n" + text).find("\r\n" + line + "\r\n") != std::string::npos;
}

class MediaCallTest : public ResourceSessionFixture {
protected:
    // The scale is handed on to the base fixture, so that a derived fixture can ask for longer
    // waits than the default.
    explicit MediaCallTest(double scale = kFakeTimeScale) : ResourceSessionFixture(scale) {}
    // One SIP event of the peer, delivered on the fake's listen thread.
    void PeerEvent(std::function<void(INotifier&, SipSession*)> event) {
        fake_.Sip().Post([this, event] {
            // Without a notifier the event is dropped and the test goes on.
            if (INotifier* n = fake_.Sip().GetNotifier()) event(*n, sip_.get());
        });
        // Waits until the posted event has run, so the caller can check its effects right after
        // PeerEvent returns.
        fake_.Sip().Drain();
    }
    // Answers every INFO and in-call MESSAGE of these calls with 200, as the SIP layer
    // reports it.
    void AnswerCallRequests(std::vector<long> calls) {
        FakeSipServer& server = fake_.Sip();
        // The calls are copied into the responder, which stays in place after this function
        // returns. The server is held by reference, as it belongs to the fixture.
        server.SetResponder([&server, calls](FakeSipSession& s, const FakeRequest& r) {
            auto held = server.Session(s.GetSessionID());
            if (!held) return;
            // This responder also sees the keepalives, so it has to answer them itself for the
            // session to stay online.
            if (r.kind == "MESSAGE" && ElementText(r.body, "CmdType") == "Keepalive") {
                server.DeliverAnswer(held, r.id, 0, r.body);
            }
            // Requests of calls that are not listed stay unanswered. The test with a silent call
            // depends on this.
            if (std::find(calls.begin(), calls.end(), r.target) == calls.end()) return;
            int call = static_cast<int>(r.target);
            int tid = static_cast<int>(r.id);
            if (r.kind == "INFO") {
                // Posted and not called directly, so the notifier hears the answer on the listen
                // thread like any other event. The transaction is the request's own ID, which lets
                // the session find the waiting control.
                server.Post([&server, held, call, tid] {
                    server.GetNotifier()->onInfo(held.get(), call, tid, 1, 0, nullptr, 0);
                });
            } else if (r.kind == "CALLMESSAGE") {
                // Copied because the request is only lent to the responder and the posted task
                // runs later.
                std::string body = r.body;
                server.Post([&server, held, call, tid, body] {
                    server.GetNotifier()->onCallMessage(held.get(), call, tid, 1, 0, body.c_str(),
                                                        static_cast<int>(body.size()));
                });
            }
        });
    }
    // A missing request is recorded as a failure under its kind, and the empty one returned lets
    // the test go on without reading past the end of the list.
    FakeRequest Last(const std::string& kind) {
        std::vector<FakeRequest> found = sip_->RequestsOf(kind);
        EXPECT_FALSE(found.empty()) << kind;
        return found.empty() ? FakeRequest() : found.back();
    }
};

TEST_F(MediaCallTest, ALiveInvitationCarriesTheSubjectAndExactlyItsSdp) {
    KvDOMAIN::MediaInfo media = VideoAt("192.168.1.20");
    long handle = session_->RealtimeVod(kCamera, &media);
    ASSERT_GE(handle, 0);
    FakeRequest invite = Last("INVITE");
    // The handle a caller gets is the ID of its INVITE, and the later calls on this media session
    // use the same number.
    EXPECT_EQ(invite.id, handle);
    EXPECT_EQ(invite.subject, kCamera);
    // Compared as one text, so the order of the lines, the empty f= line and the spelling of each
    // attribute name all count. Payloads 96 and 98 each get their own rtpmap line, in the order of
    // the list.
    EXPECT_EQ(invite.body,
              "v=0\r\n"
              "o=novu 0 0 IN IP4 192.168.1.20\r\n"
              "s=Play\r\n"
              "u=12345678901234567890:1\r\n"
              "c=IN IP4 192.168.1.20\r\n"
              "t=0 0\r\n"
              "a=IsManualPlay:0\r\n"
              "a=ClinetUserLevel:100\r\n"
              "a=ClinetUserSessionID:0\r\n"
              "a=ReturnValue:0\r\n"
              "a=RtspURL:Unknown\r\n"
              "a=RtmpURL:Unknown\r\n"
              "m=video 6000 RTP/AVP 96 98\r\n"
              "a=recvonly\r\n"
              "a=rtpmap:96:PS/9000\r\n"
              "a=rtpmap:98:H264/9000\r\n"
              "y=100\r\n"
              "f=\r\n"
              "d=false\r\n");
    EXPECT_EQ(session_->GetMediaDialogKind(handle), kSdpPlay);
}

TEST_F(MediaCallTest, AnInvitationNeedsAnAddressAndItsKindsStream) {
    // Three descriptions that each lack something: the first has a stream but no address, the
    // second an address but no stream, the third only a picture stream.
    KvDOMAIN::MediaInfo noAddress = VideoAt("");
    KvDOMAIN::MediaInfo noStream;
    CopyText(noStream.ConnectionAddress, "10.0.0.1");
    KvDOMAIN::MediaInfo picture;
    CopyText(picture.ConnectionAddress, "10.0.0.1");
    picture.PicturePresent = true;
    picture.PicturePort = 7000;
    EXPECT_EQ(session_->RealtimeVod(kCamera, &noAddress), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->RealtimeVod(kCamera, &noStream), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->RealtimeVod(kCamera, &picture), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->RealtimeVod(kCamera, nullptr), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->VoiceTalkback(kCamera, &picture), SOKEL_LIB::kErrNotDone);
    // The reverse case: a description that is good for live video is refused for a picture
    // subscription, which needs the picture stream.
    KvDOMAIN::MediaInfo video = VideoAt("10.0.0.1");
    EXPECT_EQ(session_->TrfcVioPicSubscribe(kCamera, &video), SOKEL_LIB::kErrNotDone);
    // All the refusals above happened before sending, so the peer saw none of them.
    EXPECT_TRUE(sip_->RequestsOf("INVITE").empty());
    // The picture description that two other kinds refused is accepted here, so it was the kind
    // that did not fit and not the description.
    long handle = session_->TrfcVioPicSubscribe(kCamera, &picture);
    ASSERT_GE(handle, 0);
    EXPECT_NE(Last("INVITE").body.find("s=PicSubscribe\r\n"), std::string::npos);
    EXPECT_EQ(session_->GetMediaDialogKind(handle), kSdpPicSubscribe);

    // This session was never brought online, so even a good description is refused.
    NetSessionImpl* idle = fake_.NewSession();
    EXPECT_EQ(idle->RealtimeVod(kCamera, &video), SOKEL_LIB::kErrNotDone);
}

TEST_F(MediaCallTest, PlaybackAndDownloadInvitationsCarryTheirSpanUriAndLength) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    // The first argument ends up behind the camera in the u= line, here as ":3". The 0 before the
    // description means no length, and the l= line is then left out altogether.
    long playback = session_->RecordPlayback(3, kCamera, Time(8), Time(9), 0, &media);
    ASSERT_GE(playback, 0);
    std::string sdp = Last("INVITE").body;
    EXPECT_TRUE(HasLine(sdp, "s=Playback"));
    EXPECT_TRUE(HasLine(sdp, "u=12345678901234567890:3"));
    // The expected numbers come from the same conversion function, so the check does not depend on
    // where the test runs.
    EXPECT_TRUE(HasLine(sdp, "t=" + std::to_string(HlvTimeToUtc(Time(8))) + " " +
                                 std::to_string(HlvTimeToUtc(Time(9)))));
    EXPECT_EQ(sdp.find("\r\nl="), std::string::npos);
    // With 1 in place of 0 the length line appears as l=1.
    long download = session_->RecordDownload(1, kCamera, Time(8), Time(9), 1, &media);
    sdp = Last("INVITE").body;
    EXPECT_TRUE(HasLine(sdp, "s=Download"));
    EXPECT_TRUE(HasLine(sdp, "l=1"));
    EXPECT_EQ(session_->GetMediaDialogKind(playback), kSdpPlayback);
    EXPECT_EQ(session_->GetMediaDialogKind(download), kSdpDownload);
}

TEST_F(MediaCallTest, AnswersToThePeersInvitationsFollowTheirResultAndDescription) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.5");
    // Result 0 without a description accepts the call with an empty body.
    EXPECT_EQ(session_->RealtimeVodResponse(11, 0, nullptr), 0);
    FakeRequest a = Last("ANSWERINVITE");
    EXPECT_EQ(a.target, 11);
    EXPECT_EQ(a.refuse, 0);
    EXPECT_EQ(a.body, "");

    EXPECT_EQ(session_->RealtimeVodResponse(12, 5, nullptr), 0);
    a = Last("ANSWERINVITE");
    EXPECT_EQ(a.refuse, 5);
    EXPECT_TRUE(HasLine(a.body, "s=Play"));
    EXPECT_TRUE(HasLine(a.body, "c=IN IP4 0.0.0.0"));
    EXPECT_TRUE(HasLine(a.body, "a=ReturnValue:5"));

    // Without a description a playback refusal is written as "Play" too.
    EXPECT_EQ(session_->RecordPlaybackResponse(13, 5, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(HasLine(Last("ANSWERINVITE").body, "s=Play"));

    HLV_DATA_TYPE::HLV_TIME start = Time(8);
    HLV_DATA_TYPE::HLV_TIME end = Time(9);
    // With a description the answer is sent as an acceptance even though the result is 7, and the
    // peer finds the 7 only in the ReturnValue line.
    EXPECT_EQ(session_->RecordPlaybackResponse(14, 7, &start, &end, &media), 0);
    a = Last("ANSWERINVITE");
    EXPECT_EQ(a.refuse, 0);  // the result travels in the SDP
    EXPECT_TRUE(HasLine(a.body, "s=Playback"));
    EXPECT_TRUE(HasLine(a.body, "a=ReturnValue:7"));
    EXPECT_TRUE(HasLine(a.body, "a=sendonly"));
    EXPECT_TRUE(HasLine(a.body, "t=" + std::to_string(HlvTimeToUtc(start)) + " " +
                                    std::to_string(HlvTimeToUtc(end))));
    EXPECT_EQ(media.ReturnValue, 0);  // the caller's description is left as it was

    // A playback answer with a description needs both ends of its span. Here the start is missing.
    EXPECT_EQ(session_->RecordPlaybackResponse(15, 0, nullptr, &end, &media),
              SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->VoiceTalkbackResponse(16, 0, &media), 0);
    EXPECT_TRUE(HasLine(Last("ANSWERINVITE").body, "s=VoiceTalkback"));
    kvwin::DebugOutputCapture capture;
    // The description holds video only, so it cannot answer a picture subscription, and the call
    // fails with a log line.
    EXPECT_EQ(session_->TrfcVioPicSubscribeResponse(17, 0, &media), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("Sokel--->图片订阅发送实时点播回应失败,参数填写错误"));
    // A picture refusal without a description names no address: it goes without SDP.
    EXPECT_EQ(session_->TrfcVioPicSubscribeResponse(18, 4, nullptr), 0);
    EXPECT_EQ(Last("ANSWERINVITE").target, 18);
    EXPECT_NE(Last("ANSWERINVITE").refuse, 0);
    EXPECT_EQ(Last("ANSWERINVITE").body, "");
}

TEST_F(MediaCallTest, AcknowledgementsCarryASendOnlySdpWhenGivenOne) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.5");
    // Without a description the ACK goes out with an empty body and the call still succeeds.
    EXPECT_EQ(session_->RealtimeVodAck(21, nullptr), 0);
    EXPECT_EQ(Last("ACK").body, "");
    EXPECT_EQ(session_->RecordPlaybackAck(22, &media), 0);
    FakeRequest ack = Last("ACK");
    EXPECT_EQ(ack.target, 22);
    EXPECT_TRUE(HasLine(ack.body, "s=Playback"));
    EXPECT_TRUE(HasLine(ack.body, "a=sendonly"));
    // Unlike the invitation, an acknowledgement carries no u= line.
    EXPECT_EQ(ack.body.find("u="), std::string::npos);
    KvDOMAIN::MediaInfo empty;
    // Counted before the two refused calls, to show that neither of them sent an ACK: the download
    // has an empty description and the picture subscription one that holds only video.
    std::size_t acks = sip_->RequestsOf("ACK").size();
    EXPECT_EQ(session_->RecordDownloadAck(23, &empty), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->TrfcVioPicSubscribeAck(24, &media), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(sip_->RequestsOf("ACK").size(), acks);
    // Live and talkback acknowledgements take the description as it is; without an address
    // it is no SDP that reads, and the ACK goes without one.
    EXPECT_EQ(session_->VoiceTalkbackAck(25, &empty), 0);
    EXPECT_EQ(Last("ACK").target, 25);
    EXPECT_EQ(Last("ACK").body, "");
}

TEST_F(MediaCallTest, ControlsCarryTheirLinesAndConsecutiveCSeqs) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    long call = session_->RecordPlayback(1, kCamera, Time(8), Time(9), 0, &media);
    // Needed before the first control, because a control succeeds only once its INFO has been
    // answered.
    AnswerCallRequests({call});
    // In each expected text %d stands for the CSeq and %h for the call's handle; the loop replaces
    // them by hand. The value is used only by some commands: SPEED with 2 writes "2.000000", while
    // RESUME always has the fixed "1.0" and command 9 writes neither Scale nor Range.
    struct Case {
        int command;
        float value;
        std::string lines;  // after the CSeq line, with the session
    } cases[] = {
        {2, 0, "PAUSE RTSP/1.0\r\nCSeq: %d\r\nSession: %h\r\n"},
        {3, 0, "RESUME RTSP/1.0\r\nCSeq: %d\r\nScale: 1.0\r\nSession: %h\r\n"},
        {5, 2,
         "SPEED RTSP/1.0\r\nCSeq: %d\r\nScale: 2.000000\r\nSession: %h\r\nRange: npt=now-\r\n"},
        {1, 1,
         "PLAY RTSP/1.0\r\nCSeq: %d\r\nScale: 1.000000\r\nSession: %h\r\nRange: npt=now-\r\n"},
        {9, 1, "PLAY RTSP/1.0\r\nCSeq: %d\r\nSession: %h\r\n"},
        {4, 0, "TEARDOWN RTSP/1.0\r\nCSeq: %d\r\nSession: %h\r\n"},
    };
    // The first control of a new session has CSeq 1, and each further one adds 1, so the six cases
    // use 1 to 6.
    int cseq = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        HLV_DATA_TYPE::MediaControl control;
        control.Command = c.command;
        control.Value = c.value;
        long sent = session_->RecordPlaybackControl(call, control);
        EXPECT_GT(sent, 0);
        FakeRequest info = Last("INFO");
        EXPECT_EQ(info.id, sent);
        EXPECT_EQ(info.target, call);
        std::string expected = c.lines;
        expected.replace(expected.find("%d"), 2, std::to_string(++cseq));
        expected.replace(expected.find("%h"), 2, std::to_string(call));
        EXPECT_EQ(info.body, expected);
    }
    // The downloads share the counter.
    HLV_DATA_TYPE::MediaControl pause;
    // A download control sent on the same call takes the next number, 7, and does not start again
    // at 1.
    pause.Command = 2;
    session_->RecordDownloadControl(call, pause);
    EXPECT_NE(Last("INFO").body.find("CSeq: " + std::to_string(cseq + 1) + "\r\n"),
              std::string::npos);
}

// A tenth of the real limits: the other call's answers come well within the 5 s wait.
class MediaCallWaitTest : public MediaCallTest {
protected:
    MediaCallWaitTest() : MediaCallTest(0.1) {}
};

TEST_F(MediaCallWaitTest, AControlWaitsForTheAnswerOfItsOwnCall) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    // Both calls are opened with the same arguments, so only their handles tell them apart.
    long answered = session_->RecordPlayback(1, kCamera, Time(8), Time(9), 0, &media);
    long silent = session_->RecordPlayback(1, kCamera, Time(8), Time(9), 0, &media);
    HLV_DATA_TYPE::MediaControl pause;
    pause.Command = 2;
    // Nobody answers the silent call; the answers of the other one must not reach it.
    auto waiting = std::async(std::launch::async,
                              [&] { return session_->RecordPlaybackControl(silent, pause); });
    // Makes sure the silent control has sent its INFO before the other call's answers start to
    // arrive. Otherwise they could come too early to test anything.
    ASSERT_TRUE(sip_->WaitForRequest(
        [silent](const FakeRequest& r) { return r.kind == "INFO" && r.target == silent; },
        kResourceDeadline));
    AnswerCallRequests({answered});
    // Two answers of the other call arrive while the first control is still open, and neither may
    // end it.
    EXPECT_GT(session_->RecordPlaybackControl(answered, pause), 0);
    EXPECT_GT(session_->RecordPlaybackControl(answered, pause), 0);
    // Blocks until the silent control gives up. A positive result here would mean that it took an
    // answer meant for the other call.
    EXPECT_EQ(waiting.get(), SOKEL_LIB::kErrNotDone);
    // A handle that does not fit the Session line is refused.
    EXPECT_EQ(session_->RecordPlaybackControl(10000000, pause), SOKEL_LIB::kErrNotDone);
}

TEST_F(MediaCallTest, AnEndNoticeNamesTheCallsDeviceAndWaitsForItsAnswer) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    // No call 99 was ever opened, so there is no device to name in the notice and nothing is sent.
    EXPECT_EQ(session_->RecordPlaybackEnd(99, 121), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(sip_->RequestsOf("CALLMESSAGE").empty());
    long call = session_->RecordDownload(1, kCamera, Time(8), Time(9), 0, &media);
    // The call is known this time, so the failure comes from the missing answer and not from the
    // handle.
    EXPECT_EQ(session_->RecordDownloadEnd(call, 121), SOKEL_LIB::kErrNotDone);  // unanswered
    AnswerCallRequests({call});
    long sent = session_->RecordDownloadEnd(call, 121);
    EXPECT_GT(sent, 0);
    FakeRequest notice = Last("CALLMESSAGE");
    EXPECT_EQ(notice.target, call);
    MediaStatusNotifyCmd record;
    ASSERT_TRUE(ParseMediaStatusNotifyCmdXML(record, notice.body));
    // The caller passes only the handle and the type. The device is the one the call was invited
    // with.
    EXPECT_EQ(std::string(record.DeviceID), kCamera);
    EXPECT_EQ(record.NotifyType, 121);
    // The answer of our notice reaches the application too.
    ASSERT_TRUE(probe_.WaitFor("onRecordDownloadEndR"));
}

TEST_F(MediaCallTest, ClosingSendsTheByeAndLeavesTheDialogToItsAnswer) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    long live = session_->RealtimeVod(kCamera, &media);
    // Returns 0 once the BYE is sent, without waiting for the peer, so the dialog must still be
    // known on the next lines.
    EXPECT_EQ(session_->RealtimeVodBye(live), 0);
    EXPECT_EQ(Last("BYE").target, live);
    EXPECT_EQ(session_->GetMediaDialogKind(live), kSdpPlay);
    PeerEvent(
        [live](INotifier& n, SipSession* sip) { n.onBye(sip, static_cast<int>(live), 1, 0); });
    // The callback is awaited first, so the check below does not run before the answer has been
    // handled.
    ASSERT_TRUE(probe_.WaitFor("onRealtimeVodByeR"));
    // Only the peer's answer to the BYE removes the dialog. From then on the handle is unknown.
    EXPECT_EQ(session_->GetMediaDialogKind(live), SOKEL_LIB::kErrNotDone);

    kvwin::DebugOutputCapture capture;
    NetSessionImpl* idle = fake_.NewSession();
    // The log line is written even though a session that is not online refuses the call.
    EXPECT_EQ(idle->RecordPlaybackBye(5), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("\r\n Sokel--->RecordQuestBye. \r\n"));
    EXPECT_EQ(idle->RealtimeVodBye(5), SOKEL_LIB::kErrNotDone);
}

}  // namespace media_call_test
}  // namespace kvsokeltest
