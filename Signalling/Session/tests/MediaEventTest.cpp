// Media events of the SIP layer: answers to our invitations reach the callback of the kind
// we invited, a peer's INVITE, ACK, INFO, MESSAGE and BYE reach theirs and are answered, and
// requests for calls that are not ours are refused.
#include <gtest/gtest.h>

#include <string>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/SipLayer/INotifier.h"
#include "Signalling/Session/SipLayer/SdpCodec.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/tests/ResourceSessionFixture.h"

namespace kvsokeltest {
namespace media_event_test {

using SOKEL_LIB::NetSessionImpl;

// Default subject of Answer and PeerInvite, and the device named in the session's own calls, so an
// event text equal to it shows that the right subject came through.
constexpr const char* kCamera = "34020000001310000005";

// Fills in the video part only; whatever isn't set here keeps the MediaInfo defaults.
// VideoPayloadCount has to match the number of VideoPayloads entries written. Several tests look
// for port 6000 again after the description has gone through SDP and back.
KvDOMAIN::MediaInfo VideoAt(const char* ip) {
    KvDOMAIN::MediaInfo media;
    CopyText(media.ConnectionAddress, ip);
    media.VideoPresent = true;
    media.VideoTransport = 3;
    media.VideoPort = 6000;
    media.VideoPayloadCount = 1;
    media.VideoPayloads[0] = 96;
    return media;
}

// Builds the SDP a peer would send for the given kind. A failed build is reported with EXPECT
// because ASSERT macros need a function returning void, so the test runs on with whatever text was
// produced.
std::string Sdp(int kind, const char* ip, int returnValue = 0, const char* uri = nullptr) {
    KvDOMAIN::MediaInfo media = VideoAt(ip);
    media.ReturnValue = returnValue;
    std::string sdp;
    EXPECT_EQ(BuildSdp(uri, media, kind, kSdpSendOnly, 0, 0, &sdp), 0);
    return sdp;
}

HLV_DATA_TYPE::HLV_TIME Time(int hour) {
    HLV_DATA_TYPE::HLV_TIME t;
    t.year = 2015;
    t.month = 3;
    t.day = 7;
    t.hour = hour;
    return t;
}

// Plays the peer's side of a dialog. The helpers raise notifier events in the fake SIP layer, the
// session under test reacts, and the tests then look at two places: the requests recorded by sip_
// for what was sent back, and probe_ for what the application was told.
class MediaEventTest : public ResourceSessionFixture {
protected:
    // Runs the event through the fake layer's queue and drains it before returning. The tests rely
    // on this when they read recorded answers straight afterwards without waiting, while most
    // callbacks are awaited through probe_. If no notifier is set the event is dropped, which
    // shows up as a missing callback or answer.
    void PeerEvent(std::function<void(INotifier&, SipSession*)> event) {
        fake_.Sip().Post([this, event] {
            if (INotifier* n = fake_.Sip().GetNotifier()) event(*n, sip_.get());
        });
        fake_.Sip().Drain();
    }
    // An answer to an invitation of ours: the 1 after the call number sets it apart from
    // PeerInvite, which passes 0 there. The call must be the number the session returned for that
    // invitation. A result of 0 accepts, and an empty sdp is handed over as a null pointer with
    // length 0.
    void Answer(long call, int result, const std::string& sdp, const char* subject = kCamera) {
        // The capture copies the SDP string but only the pointer of subject, so the subject text
        // has to stay alive until PeerEvent returns.
        PeerEvent([=](INotifier& n, SipSession* sip) {
            n.onInvite(sip, subject, static_cast<int>(call), 1, result,
                       sdp.empty() ? nullptr : sdp.c_str(), static_cast<int>(sdp.size()));
        });
    }
    // A new invitation from the peer. Here the test picks the call number itself, and that number
    // is later the key for ACK, INFO, MESSAGE, BYE and GetMediaDialogKind.
    void PeerInvite(long call, const std::string& sdp, const char* subject = kCamera) {
        PeerEvent([=](INotifier& n, SipSession* sip) {
            n.onInvite(sip, subject, static_cast<int>(call), 0, 0,
                       sdp.empty() ? nullptr : sdp.c_str(), static_cast<int>(sdp.size()));
        });
    }
    // The tid identifies the transaction and is what CallAnswersTo searches for, so use a fresh
    // one for each request in a test. An empty body arrives as a valid pointer with length 0, not
    // as null as in PeerInvite.
    void PeerInfo(long call, int tid, const std::string& body) {
        PeerEvent([=](INotifier& n, SipSession* sip) {
            n.onInfo(sip, static_cast<int>(call), tid, 0, 0, body.c_str(),
                     static_cast<int>(body.size()));
        });
    }
    void PeerMessage(long call, int tid, const std::string& body) {
        PeerEvent([=](INotifier& n, SipSession* sip) {
            n.onCallMessage(sip, static_cast<int>(call), tid, 0, 0, body.c_str(),
                            static_cast<int>(body.size()));
        });
    }
    // Returns a list rather than the first match so that a test can demand exactly one answer: a
    // request left unanswered and one answered twice both fail the size check.
    std::vector<FakeRequest> CallAnswersTo(long transaction) const {
        std::vector<FakeRequest> found;
        for (const FakeRequest& r : sip_->RequestsOf("ANSWERCALL")) {
            if (r.target == transaction) found.push_back(r);
        }
        return found;
    }
    // Keyed by call number, not by transaction as in CallAnswersTo. The 200 to a BYE is recorded
    // under this kind too.
    std::vector<FakeRequest> InviteAnswersTo(long call) const {
        std::vector<FakeRequest> found;
        for (const FakeRequest& r : sip_->RequestsOf("ANSWERINVITE")) {
            if (r.target == call) found.push_back(r);
        }
        return found;
    }
};

TEST_F(MediaEventTest, AnAnswerReachesTheCallbackOfTheKindWeInvited) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    long live = session_->RealtimeVod(kCamera, &media);
    long playback = session_->RecordPlayback(1, kCamera, Time(8), Time(9), 0, &media);
    long download = session_->RecordDownload(1, kCamera, Time(8), Time(9), 0, &media);
    long talk = session_->VoiceTalkback(kCamera, &media);
    // Refused without a body, as a 4xx answer comes: each to its own callback, the subject
    // taken from the invitation.
    for (long call : {playback, download, talk}) Answer(call, -1, "", nullptr);
    ASSERT_TRUE(probe_.WaitFor("onRecordPlaybackR"));
    ASSERT_TRUE(probe_.WaitFor("onRecordDownloadR"));
    ASSERT_TRUE(probe_.WaitFor("onVoiceTalkbackR"));
    // The live call hasn't been answered yet, so an event here would mean that one of the three
    // refusals went to the wrong callback.
    EXPECT_TRUE(probe_.Of("onRealtimeVodR").empty());
    ResourceEvent e = probe_.Of("onRecordPlaybackR")[0];
    EXPECT_EQ(e.a, playback);
    EXPECT_EQ(e.b, -1);
    EXPECT_EQ(e.text, kCamera);

    // Accepted with the peer's SDP.
    Answer(live, 0, Sdp(kSdpPlay, "10.9.9.9"));
    ASSERT_TRUE(probe_.WaitFor("onRealtimeVodR"));
    e = probe_.Of("onRealtimeVodR")[0];
    EXPECT_EQ(e.a, live);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.text, kCamera);
    ASSERT_TRUE(e.hasMedia);
    EXPECT_EQ(std::string(e.media.ConnectionAddress), "10.9.9.9");
    EXPECT_EQ(e.media.VideoPort, 6000);

    // A 200 whose SDP cannot be read is no call to use: its kind hears of a failure.
    long unreadable = session_->VoiceTalkback(kCamera, &media);
    Answer(unreadable, 0, "v=0\r\ns=Nothing\r\n");
    // The refusal of talk was the first onVoiceTalkbackR, so this answer has to be the second
    // event, at index 1.
    ASSERT_TRUE(probe_.WaitFor("onVoiceTalkbackR", 2));
    e = probe_.Of("onVoiceTalkbackR")[1];
    EXPECT_EQ(e.a, unreadable);
    // The SIP layer reported 0, yet the application must not see a success without a usable
    // description.
    EXPECT_EQ(e.b, SOKEL_LIB::kErrNotDone);
}

TEST_F(MediaEventTest, ARefusalCarriesThePeersReturnValueButNeverBecomesASuccess) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    long first = session_->RealtimeVod(kCamera, &media);
    long second = session_->RealtimeVod(kCamera, &media);
    // The result is -1 but the SDP carries 1205, so 1205 is what the callback reports. In the
    // second call the SDP carries 0, which would read as success, so -1 has to stay.
    Answer(first, -1, Sdp(kSdpPlay, "10.9.9.9", 1205), nullptr);
    Answer(second, -1, Sdp(kSdpPlay, "10.9.9.9", 0), nullptr);
    ASSERT_TRUE(probe_.WaitFor("onRealtimeVodR", 2));
    auto events = probe_.Of("onRealtimeVodR");
    EXPECT_EQ(events[0].b, 1205);
    EXPECT_EQ(events[1].b, -1);

    // A picture subscription's refusal reports the SIP layer's result without description.
    KvDOMAIN::MediaInfo picture;
    CopyText(picture.ConnectionAddress, "10.0.0.1");
    picture.PicturePresent = true;
    long pictures = session_->TrfcVioPicSubscribe(kCamera, &picture);
    // The 7 in this SDP must not replace the -1, unlike the 1205 of the live call above.
    Answer(pictures, -1, Sdp(kSdpPicSubscribe, "10.9.9.9", 7), nullptr);
    ASSERT_TRUE(probe_.WaitFor("onTrfcVioPicSubscribeR"));
    ResourceEvent e = probe_.Of("onTrfcVioPicSubscribeR")[0];
    EXPECT_EQ(e.b, -1);
    EXPECT_TRUE(e.nullText);
    EXPECT_FALSE(e.hasMedia);
}

TEST_F(MediaEventTest, ALateAnswerToAClosedCallIsAcknowledgedAndClosed) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.1");
    long live = session_->RealtimeVod(kCamera, &media);
    long playback = session_->RecordPlayback(1, kCamera, Time(8), Time(9), 0, &media);
    for (long call : {live, playback}) {
        // Both calls get an SDP of kind kSdpPlay, yet the playback's answer is expected at
        // onRecordPlaybackR: the kind comes from our invitation, not from the answer.
        Answer(call, kSipAbandonedCallAnswered, Sdp(kSdpPlay, "10.9.9.9", 0));
        // Only the BYE is waited for. The ACK is looked up right after it without waiting, so it
        // has to be recorded by then.
        ASSERT_TRUE(sip_->WaitForRequest(
            [call](const FakeRequest& r) { return r.kind == "BYE" && r.target == call; },
            kResourceDeadline));
        bool acked = false;
        for (const FakeRequest& r : sip_->RequestsOf("ACK")) acked |= r.target == call;
        EXPECT_TRUE(acked);
    }
    ASSERT_TRUE(probe_.WaitFor("onRealtimeVodR"));
    EXPECT_EQ(probe_.Of("onRealtimeVodR")[0].b, kSipAbandonedCallAnswered);
    ASSERT_TRUE(probe_.WaitFor("onRecordPlaybackR"));
    EXPECT_EQ(probe_.Of("onRecordPlaybackR")[0].b, kSipAbandonedCallAnswered);
}

TEST_F(MediaEventTest, APeersInvitationIsReportedWithWhatItsSdpSays) {
    KvDOMAIN::MediaInfo media = VideoAt("10.0.0.8");
    std::string sdp;
    // The two stamps are 08:00 and 09:00 UTC on the day checked below, 3600 seconds apart, so
    // end.hour is 9 when the time is read as UTC.
    ASSERT_EQ(BuildSdpWithTime(3, kCamera, media, kSdpPlayback, kSdpRecvOnly, 1425715200,
                               1425718800, &sdp, 1000),
              0);
    PeerInvite(41, sdp);
    ASSERT_TRUE(probe_.WaitFor("onRecordPlayback"));
    ResourceEvent e = probe_.Of("onRecordPlayback")[0];
    EXPECT_EQ(e.a, 41);
    EXPECT_EQ(e.b, 3);     // uri parameter
    EXPECT_EQ(e.c, 1000);  // length
    EXPECT_EQ(e.text, kCamera);
    EXPECT_EQ(e.start.year, 2015);
    EXPECT_EQ(e.start.month, 3);
    EXPECT_EQ(e.start.day, 7);
    EXPECT_EQ(e.end.hour, 9);
    // The dialog is kept under the peer's call number, which lets later requests for call 41 find
    // their kind.
    EXPECT_EQ(session_->GetMediaDialogKind(41), kSdpPlayback);

    PeerInvite(42, Sdp(kSdpVoiceTalkback, "10.0.0.8"));
    ASSERT_TRUE(probe_.WaitFor("onVoiceTalkback"));
    EXPECT_EQ(std::string(probe_.Of("onVoiceTalkback")[0].media.ConnectionAddress), "10.0.0.8");
}

// Behind a NAT the peer's SDP names its private address; media must go to the address its
// packets come from, unless the SDP asks for the direct one.
TEST_F(MediaEventTest, APeerBehindNatIsCalledAtTheAddressItsPacketsComeFrom) {
    sip_->SetBehindNat("203.0.113.7");
    PeerInvite(71, Sdp(kSdpPlay, "192.168.0.20"));
    KvDOMAIN::MediaInfo direct = VideoAt("192.168.0.21");
    // This flag travels in the SDP and asks for the stated address to be kept, so call 72 is the
    // counterpart to call 71.
    direct.FlagD = true;
    std::string directSdp;
    ASSERT_EQ(BuildSdp(nullptr, direct, kSdpPlay, kSdpSendOnly, 0, 0, &directSdp), 0);
    PeerInvite(72, directSdp);
    ASSERT_TRUE(probe_.WaitFor("onRealtimeVod", 2));
    ResourceEvent substituted = probe_.Of("onRealtimeVod")[0];
    ResourceEvent kept = probe_.Of("onRealtimeVod")[1];
    EXPECT_EQ(substituted.a, 71);
    EXPECT_STREQ(substituted.media.ConnectionAddress, "203.0.113.7");
    // Only the address is replaced; the port stays the one named in the SDP.
    EXPECT_EQ(substituted.media.VideoPort, 6000);
    EXPECT_EQ(kept.a, 72);
    EXPECT_STREQ(kept.media.ConnectionAddress, "192.168.0.21");

    sip_->SetBehindNat("");
    PeerInvite(73, Sdp(kSdpPlay, "192.168.0.22"));
    ASSERT_TRUE(probe_.WaitFor("onRealtimeVod", 3));
    EXPECT_STREQ(probe_.Of("onRealtimeVod")[2].media.ConnectionAddress, "192.168.0.22");
}

TEST_F(MediaEventTest, APeersInvitationWithUnreadableSdpIsRefused) {
    // Two ways to be unreadable: SDP lines naming a session that fits no kind, and text that isn't
    // SDP at all.
    PeerInvite(43, "v=0\r\ns=Nothing\r\n");
    PeerInvite(44, "not an sdp at all");
    for (long call : {43L, 44L}) {
        std::vector<FakeRequest> answers = InviteAnswersTo(call);
        ASSERT_EQ(answers.size(), 1u) << call;
        EXPECT_NE(answers[0].refuse, 0);
        // A refused invitation must leave no dialog behind, or later requests for that call would
        // be taken as ours.
        EXPECT_EQ(session_->GetMediaDialogKind(call), SOKEL_LIB::kErrNotDone);
    }
    EXPECT_TRUE(probe_.All().empty());
}

TEST_F(MediaEventTest, AcksReachTheirKindAndUnknownCallsNothing) {
    PeerInvite(51, Sdp(kSdpPlay, "10.0.0.8"));
    PeerInvite(52, Sdp(kSdpDownload, "10.0.0.8"));
    // Call 53 was never invited, so its ACK must vanish without a callback.
    for (int call : {51, 52, 53}) {
        PeerEvent([call](INotifier& n, SipSession* sip) { n.onAck(sip, call, 1, 0, nullptr, 0); });
    }
    ASSERT_TRUE(probe_.WaitFor("onRealtimeVodAck"));
    ASSERT_TRUE(probe_.WaitFor("onRecordDownloadAck"));
    EXPECT_EQ(probe_.Of("onRealtimeVodAck")[0].a, 51);
    EXPECT_FALSE(probe_.Of("onRealtimeVodAck")[0].hasMedia);
    EXPECT_EQ(probe_.All().size(), 4u);  // two invitations, two ACKs
}

TEST_F(MediaEventTest, APeersPlaybackControlIsAnsweredWithItsCSeqAndReported) {
    PeerInvite(61, Sdp(kSdpPlayback, "10.0.0.8"));
    PeerInvite(62, Sdp(kSdpDownload, "10.0.0.8"));
    PeerInfo(61, 601, "PAUSE RTSP/1.0\r\nCSeq: 4\r\nSession: 17\r\n");
    std::vector<FakeRequest> answers = CallAnswersTo(601);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].refuse, 0);
    // CSeq and Session are repeated from the request, and the last line ends without a line break.
    EXPECT_EQ(answers[0].body, "RTSP/1.0 200 OK\r\nCSeq: 4\r\nSession: 17");
    ASSERT_TRUE(probe_.WaitFor("onRecordPlaybackControl"));
    EXPECT_EQ(probe_.Of("onRecordPlaybackControl")[0].b, 2);

    // RESUME plays on in a playback; a download hears it as it is.
    PeerInfo(61, 602, "RESUME RTSP/1.0\r\nCSeq: 5\r\nScale: 1.0\r\nSession: 17\r\n");
    PeerInfo(62, 603, "RESUME RTSP/1.0\r\nCSeq: 6\r\nScale: 1.0\r\nSession: 18\r\n");
    PeerInfo(62, 604, "SPEED RTSP/1.0\r\nCSeq: 7\r\nScale: 4.0\r\nSession: 18\r\n");
    ASSERT_TRUE(probe_.WaitFor("onRecordDownloadControl", 2));
    // The same RESUME gives 1 for the playback in call 61 and 3 for the download in call 62. This
    // event isn't awaited separately; it was raised before the two download controls that were.
    EXPECT_EQ(probe_.Of("onRecordPlaybackControl")[1].b, 1);
    EXPECT_EQ(probe_.Of("onRecordDownloadControl")[0].b, 3);
    EXPECT_EQ(probe_.Of("onRecordDownloadControl")[1].b, 5);
    EXPECT_FLOAT_EQ(probe_.Of("onRecordDownloadControl")[1].value, 4.0f);

    // An empty control is refused, not left unanswered.
    PeerInfo(61, 605, "");
    ASSERT_EQ(CallAnswersTo(605).size(), 1u);
    EXPECT_NE(CallAnswersTo(605)[0].refuse, 0);
}

TEST_F(MediaEventTest, RequestsForCallsThatAreNotOursGetTheFailureStatus) {
    // No invitation comes first, so call 71 has no dialog here. Both the INFO and the MESSAGE must
    // still get an answer, a refusing one, and the application hears nothing.
    PeerInfo(71, 701, "PAUSE RTSP/1.0\r\nCSeq: 4\r\nSession: 71\r\n");
    PeerMessage(71, 702, "<?xml version=\"1.0\"?><Notify><CmdType>MediaStatus</CmdType></Notify>");
    for (int tid : {701, 702}) {
        std::vector<FakeRequest> answers = CallAnswersTo(tid);
        ASSERT_EQ(answers.size(), 1u) << tid;
        EXPECT_NE(answers[0].refuse, 0);
    }
    EXPECT_TRUE(probe_.All().empty());
}

TEST_F(MediaEventTest, TheEndOfAPlaybackAndAForcedCloseReachTheApplication) {
    PeerInvite(81, Sdp(kSdpPlayback, "10.0.0.8"));
    MediaStatusNotifyCmd end;
    end.SN = 3;
    CopyText(end.DeviceID, kCamera);
    // The value passes through unchanged and comes back as b of the event.
    end.NotifyType = 121;
    std::string body;
    ASSERT_TRUE(GetMediaStatusNotifyCmdXML(end, body));
    PeerMessage(81, 801, body);
    ASSERT_EQ(CallAnswersTo(801).size(), 1u);
    EXPECT_EQ(CallAnswersTo(801)[0].refuse, 0);
    ASSERT_TRUE(probe_.WaitFor("onRecordPlaybackEnd"));
    EXPECT_EQ(probe_.Of("onRecordPlaybackEnd")[0].b, 121);

    PeerInvite(82, Sdp(kSdpPlay, "10.0.0.8"));
    CommonResponseCmd close;
    close.CmdType = kCmdForceCloseStreamNotify;
    close.SN = 4;
    // Type arrives as c and Status as b, so two different numbers are used to expose a swap.
    close.Type = 2;
    close.Status = 9;
    ASSERT_TRUE(GetCommonResponseCmdXML(close, body));
    PeerMessage(82, 802, body);
    ASSERT_TRUE(probe_.WaitFor("onForceCloseStreamNotify"));
    ResourceEvent e = probe_.Of("onForceCloseStreamNotify")[0];
    EXPECT_EQ(e.a, 82);
    EXPECT_EQ(e.c, 2);
    EXPECT_EQ(e.b, 9);
    ASSERT_EQ(CallAnswersTo(802).size(), 1u);
}

TEST_F(MediaEventTest, APeersByeIsAnsweredReportedAndEndsTheDialog) {
    PeerInvite(91, Sdp(kSdpDownload, "10.0.0.8"));
    PeerEvent([](INotifier& n, SipSession* sip) { n.onBye(sip, 91, 0, 0); });
    ASSERT_TRUE(probe_.WaitFor("onRecordDownloadBye"));
    // By the time the callback has been seen, the dialog must be gone.
    EXPECT_EQ(session_->GetMediaDialogKind(91), SOKEL_LIB::kErrNotDone);
    // One answer in total also means that the session didn't answer the invitation by itself.
    EXPECT_EQ(InviteAnswersTo(91).size(), 1u);  // the BYE's 200
    // The repeated BYE finds no dialog, so no second callback may follow. A passing run waits out
    // the whole kQuietTime, because absence can't be seen any earlier.
    PeerEvent([](INotifier& n, SipSession* sip) { n.onBye(sip, 91, 0, 0); });
    EXPECT_FALSE(probe_.WaitFor("onRecordDownloadBye", 2, kQuietTime));
}

}  // namespace media_event_test
}  // namespace kvsokeltest
