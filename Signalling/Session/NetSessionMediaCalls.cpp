// Media sessions this client opens, acknowledges, controls and closes, and its answers
// to the peer's invitations. Each is one SIP call whose bodies are SDP (negotiation) and
// MANSRTSP (playback control); what the peer sends back arrives as media events.
#include <string>

#include "Common/Domain/CopyText.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/MansRtspCodec.h"
#include "Signalling/Session/SipLayer/SdpCodec.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipSession.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

// The handle is the MANSRTSP "Session:" text, which has room for 7 digits.
constexpr long kMaxControlHandle = 9999999;
constexpr int kFailedAckLogLevel = 4;
constexpr const char* kRefusalAddress = "0.0.0.0";

// Media for play, talkback, playback and download: an address plus at least one of video and
// audio. A description with only a picture fails here, and one with video but no address fails
// too.
bool Usable(const KvDOMAIN::MediaInfo& media) {
    return media.ConnectionAddress[0] != '\0' && (media.VideoPresent || media.AudioPresent);
}

// The picture counterpart of Usable: video and audio do not count, so a description that passes
// one test can fail the other.
bool UsablePicture(const KvDOMAIN::MediaInfo& media) {
    return media.ConnectionAddress[0] != '\0' && media.PicturePresent;
}

// Ack, SendInfo and SendCallMessage share one signature, so the caller names the method and this
// supplies the length, which does not count the closing null character.
long Send(SipSession& sip, long (SipSession::*send)(long, const char*, int, int), long handle,
          const std::string& text) {
    return (sip.*send)(handle, text.c_str(), static_cast<int>(text.size()), 0);
}

// An ACK, with the SDP of the description when there is one; one without an address would
// not read, so the ACK goes without it.
long AckCall(SipSession& sip, int kind, long handle, const KvDOMAIN::MediaInfo* media) {
    if (media == nullptr || media->ConnectionAddress[0] == '\0') {
        return sip.Ack(handle, nullptr, 0, 0);
    }
    std::string sdp;
    // Both times are 0, since an ACK gives no range even for playback and download. If the SDP
    // cannot be built, no ACK is sent at all.
    if (BuildSdp(nullptr, *media, kind, kSdpSendOnly, 0, 0, &sdp) != 0) return kErrNotDone;
    return Send(sip, &SipSession::Ack, handle, sdp);
}

// The answer to an invitation without a description: 200 alone, or a refusal whose SDP
// carries the result. A picture subscription's names no address, so it goes without SDP (one
// with an empty address would not read).
long AnswerBare(SipSession& sip, int kind, long handle, int result) {
    // Result 0 accepts the call with no body. A nonzero result goes on to the refusals below.
    if (result == 0) return sip.AnswerInvite(handle, 0, nullptr, 0);
    if (kind == kSdpPicSubscribe) return sip.AnswerInvite(handle, result, nullptr, 0);
    KvDOMAIN::MediaInfo refusal;
    refusal.ReturnValue = result;
    // An SDP needs an address to be readable, so the refusal carries a placeholder one. What the
    // peer is meant to read is ReturnValue.
    CopyText(refusal.ConnectionAddress, kRefusalAddress);
    std::string sdp;
    // The refusal is always built as kSdpPlay, whatever kind of call is refused. The result is
    // then given twice, in the SDP and as the SIP answer.
    if (BuildSdp(nullptr, refusal, kSdpPlay, kSdpSendOnly, 0, 0, &sdp) != 0) return kErrNotDone;
    return sip.AnswerInvite(handle, result, sdp.c_str(), static_cast<int>(sdp.size()));
}

}  // namespace

// ---- The media dialog table -----------------------------------------------------------------

void NetSessionImpl::AddMediaDialog(long handle, MediaDialog dialog) {
    // The table is guarded by this lock in all four methods here, and none of them calls the SIP
    // layer while holding it. Keep it so, or a slow send would block the others.
    std::lock_guard<std::mutex> guard(mediaDialogLock_);
    // emplace does not replace: if the handle is already in the table, the older entry stays and
    // the new one is dropped.
    mediaDialogs_.emplace(handle, std::move(dialog));
}

// Copies the entry out under the lock, so the caller can go on using it after another thread has
// removed it. On failure out is unchanged.
long NetSessionImpl::FindMediaDialog(long handle, MediaDialog& out) {
    std::lock_guard<std::mutex> guard(mediaDialogLock_);
    auto it = mediaDialogs_.find(handle);
    if (it == mediaDialogs_.end()) return kErrNotDone;
    out = it->second;
    return 0;
}

long NetSessionImpl::GetMediaDialogKind(long handle) {
    std::lock_guard<std::mutex> guard(mediaDialogLock_);
    auto it = mediaDialogs_.find(handle);
    return it == mediaDialogs_.end() ? kErrNotDone : it->second.Kind;
}

// The result tells whether this call removed the entry. When two paths end the same call, exactly
// one of them gets true and can do the work that must happen once.
bool NetSessionImpl::RemoveMediaDialog(long handle) {
    std::lock_guard<std::mutex> guard(mediaDialogLock_);
    return mediaDialogs_.erase(handle) != 0;
}

// ---- Invitations --------------------------------------------------------------------------

long NetSessionImpl::SendPlainInvite(int kind, const char* deviceId, KvDOMAIN::MediaInfo* media) {
    if (GetState() != kOnline) return kErrNotDone;
    // The shared pointer keeps the SIP session alive until this method returns, even if the member
    // is replaced meanwhile.
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip || deviceId == nullptr || media == nullptr) return kErrNotDone;
    // A picture subscription is tested for a picture, the other kinds for video or audio. The null
    // test above must come first, because media is dereferenced here.
    if (!(kind == kSdpPicSubscribe ? UsablePicture(*media) : Usable(*media))) return kErrNotDone;
    std::string sdp;
    // Invitations are built receive-only, while the answers and ACKs here are built send-only. The
    // zero times mean that no range is given; SendMediaInvite is the variant with one.
    if (BuildSdp(deviceId, *media, kind, kSdpRecvOnly, 0, 0, &sdp) != 0) return kErrNotDone;
    long handle = sip->Invite(deviceId, sdp.c_str(), static_cast<int>(sdp.size()), 0);
    // Only a handle of 0 or more is a call, so 0 is valid. A negative value is returned as the
    // error and leaves no entry in the table.
    if (handle >= 0) AddMediaDialog(handle, MediaDialog{kind, deviceId});
    return handle;
}

// The form of SendPlainInvite for recorded media: the SDP also carries the time range, the URI
// parameter and the length. The order of start and end is not checked here.
long NetSessionImpl::SendMediaInvite(int uriParameter, int kind, const char* deviceId,
                                     HLV_TIME start, HLV_TIME end, KvDOMAIN::MediaInfo* media,
                                     std::int64_t length) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip || deviceId == nullptr || media == nullptr || !Usable(*media)) return kErrNotDone;
    std::string sdp;
    // Both times are converted to UTC numbers before they go into the SDP, so the caller passes
    // them as plain HLV_TIME values.
    if (BuildSdpWithTime(uriParameter, deviceId, *media, kind, kSdpRecvOnly,
                         static_cast<int>(HlvTimeToUtc(start)), static_cast<int>(HlvTimeToUtc(end)),
                         &sdp, length) != 0) {
        return kErrNotDone;
    }
    long handle = sip->Invite(deviceId, sdp.c_str(), static_cast<int>(sdp.size()), 0);
    if (handle >= 0) AddMediaDialog(handle, MediaDialog{kind, deviceId});
    return handle;
}

// A result of 0 or more is the call's handle, to be kept for the later ACK, control, end and BYE.
// It means the invitation was sent; the peer's answer comes later as a media event.
long NetSessionImpl::RealtimeVod(const char* cameraId, KvDOMAIN::MediaInfo* media) {
    return SendPlainInvite(kSdpPlay, cameraId, media);
}

long NetSessionImpl::VoiceTalkback(const char* deviceId, KvDOMAIN::MediaInfo* media) {
    return SendPlainInvite(kSdpVoiceTalkback, deviceId, media);
}

long NetSessionImpl::TrfcVioPicSubscribe(const char* deviceId, KvDOMAIN::MediaInfo* media) {
    return SendPlainInvite(kSdpPicSubscribe, deviceId, media);
}

// Takes length before media, while SendMediaInvite takes them the other way round; mind the order
// when changing either signature.
long NetSessionImpl::RecordPlayback(int uriParameter, const char* deviceId, HLV_TIME start,
                                    HLV_TIME end, std::int64_t length, KvDOMAIN::MediaInfo* media) {
    return SendMediaInvite(uriParameter, kSdpPlayback, deviceId, start, end, media, length);
}

long NetSessionImpl::RecordDownload(int uriParameter, const char* deviceId, HLV_TIME start,
                                    HLV_TIME end, std::int64_t length, KvDOMAIN::MediaInfo* media) {
    return SendMediaInvite(uriParameter, kSdpDownload, deviceId, start, end, media, length);
}

// ---- Acknowledgements ---------------------------------------------------------------------

long NetSessionImpl::RealtimeVodAck(long handle, KvDOMAIN::MediaInfo* media) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    // The description is not tested here: AckCall drops one without an address and sends the ACK
    // bare, so an incomplete description does not stop the call from being acknowledged.
    long result = AckCall(*sip, kSdpPlay, handle, media);
    // Only a failed ACK without a description is logged; a failure with one is seen only in the
    // return value.
    if (media == nullptr && result != 0) {
        SokelLog::Write(kFailedAckLogLevel,
                        ("发送Ack失败，返回值：" + std::to_string(result)).c_str());
    }
    return result;
}

long NetSessionImpl::VoiceTalkbackAck(long handle, KvDOMAIN::MediaInfo* media) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    return AckCall(*sip, kSdpVoiceTalkback, handle, media);
}

long NetSessionImpl::TrfcVioPicSubscribeAck(long handle, KvDOMAIN::MediaInfo* media) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    // A null description is fine and gives a bare ACK. One that is given must name an address and
    // a picture, or no ACK goes out and the caller has to call again.
    if (media != nullptr && !UsablePicture(*media)) {
        OutputDebugStringA("Sokel--->图片订阅发送ACK失败,填写参数错误.");
        return kErrNotDone;
    }
    return AckCall(*sip, kSdpPicSubscribe, handle, media);
}

long NetSessionImpl::SendMediaAck(int kind, long handle, KvDOMAIN::MediaInfo* media) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    // Stricter than RealtimeVodAck: a description without an address, or with neither video nor
    // audio, fails the call, where the live one would still send a bare ACK.
    if (media != nullptr && !Usable(*media)) return kErrNotDone;
    return AckCall(*sip, kind, handle, media);
}

long NetSessionImpl::RecordPlaybackAck(long handle, KvDOMAIN::MediaInfo* media) {
    return SendMediaAck(kSdpPlayback, handle, media);
}

long NetSessionImpl::RecordDownloadAck(long handle, KvDOMAIN::MediaInfo* media) {
    return SendMediaAck(kSdpDownload, handle, media);
}

// ---- Answers to the peer's invitations ----------------------------------------------------

long NetSessionImpl::AnswerPlainInvite(int kind, long handle, int result,
                                       KvDOMAIN::MediaInfo* media) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    // Without a description there is nothing to build from, so AnswerBare sends a plain 200 for
    // result 0 or a refusal for the rest.
    if (media == nullptr) return AnswerBare(*sip, kind, handle, result);
    // Only the picture kind is tested. For live play and talkback, an unfit description is left to
    // BuildSdp.
    if (kind == kSdpPicSubscribe && !UsablePicture(*media)) {
        OutputDebugStringA("Sokel--->图片订阅发送实时点播回应失败,参数填写错误");
        return kErrNotDone;
    }
    // Works on a copy, so setting ReturnValue does not alter the caller's description.
    KvDOMAIN::MediaInfo answer = *media;
    answer.ReturnValue = result;
    std::string sdp;
    if (BuildSdp(nullptr, answer, kind, kSdpSendOnly, 0, 0, &sdp) != 0) return kErrNotDone;
    // The result goes out twice, as the SIP answer and as ReturnValue in the SDP.
    // AnswerMediaInvite differs in this.
    return sip->AnswerInvite(handle, result, sdp.c_str(), static_cast<int>(sdp.size()));
}

long NetSessionImpl::AnswerMediaInvite(int kind, long handle, int result, HLV_TIME* start,
                                       HLV_TIME* end, KvDOMAIN::MediaInfo* media) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    if (media == nullptr) return AnswerBare(*sip, kind, handle, result);
    // The times are needed only together with a description. With a null media the method has
    // already returned, so a bare answer or refusal may pass null for both.
    if (start == nullptr || end == nullptr || !Usable(*media)) return kErrNotDone;
    KvDOMAIN::MediaInfo answer = *media;
    answer.ReturnValue = result;
    std::string sdp;
    if (BuildSdp(nullptr, answer, kind, kSdpSendOnly, static_cast<int>(HlvTimeToUtc(*start)),
                 static_cast<int>(HlvTimeToUtc(*end)), &sdp) != 0) {
        return kErrNotDone;
    }
    // Always 200: the peer reads the result from the ReturnValue attribute.
    return sip->AnswerInvite(handle, 0, sdp.c_str(), static_cast<int>(sdp.size()));
}

// The five response methods only choose the kind. Live play, talkback and pictures share the
// answer whose SIP status follows the result; playback and download share the one that always
// accepts at SIP level. With a description and result 5, the first group answers 5 and the second
// answers 0 with ReturnValue 5.
long NetSessionImpl::RealtimeVodResponse(long handle, int result, KvDOMAIN::MediaInfo* media) {
    return AnswerPlainInvite(kSdpPlay, handle, result, media);
}

long NetSessionImpl::VoiceTalkbackResponse(long handle, int result, KvDOMAIN::MediaInfo* media) {
    return AnswerPlainInvite(kSdpVoiceTalkback, handle, result, media);
}

long NetSessionImpl::TrfcVioPicSubscribeResponse(long handle, int result,
                                                 KvDOMAIN::MediaInfo* media) {
    return AnswerPlainInvite(kSdpPicSubscribe, handle, result, media);
}

long NetSessionImpl::RecordPlaybackResponse(long handle, int result, HLV_TIME* start, HLV_TIME* end,
                                            KvDOMAIN::MediaInfo* media) {
    return AnswerMediaInvite(kSdpPlayback, handle, result, start, end, media);
}

long NetSessionImpl::RecordDownloadResponse(long handle, int result, HLV_TIME* start, HLV_TIME* end,
                                            KvDOMAIN::MediaInfo* media) {
    return AnswerMediaInvite(kSdpDownload, handle, result, start, end, media);
}

// ---- Control and end of playback ----------------------------------------------------------

long NetSessionImpl::SendMediaControl(long handle, int, MediaControl control) {
    if (GetState() != kOnline) return kErrNotDone;
    // Handles from 0 to 9999999 pass; 10000000 would need an eighth digit and is refused before a
    // sequence number is used up.
    if (handle < 0 || handle > kMaxControlHandle) return kErrNotDone;
    MansRtspRequest request;
    request.method = control.Command;
    request.scale = control.Value;
    // Only the command and its value come from the caller; both range ends are always set to -1.
    request.rangeStart = -1;
    request.rangeEnd = -1;
    // fetch_add returns the old value, so the 1 is added again: a counter at 4 becomes 5 and this
    // request carries 5. Being atomic, it gives two threads different numbers. The counter belongs
    // to the session, so the numbers within one call may have gaps.
    request.cseq = static_cast<int>(rtspSeq_.fetch_add(1) + 1);
    request.session = std::to_string(handle);
    std::string text;
    // The text is built and the SIP session fetched before the wait is registered, so these
    // failures leave nothing to withdraw.
    if (BuildMansRtsp(request, &text) != 0) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    // Keyed by the call: the answer of another call's control wakes nobody here.
    mediaControlAnswers_.Expect(handle);
    long sent = Send(*sip, &SipSession::SendInfo, handle, text);
    // With nothing sent no answer can come, so the expected entry is taken back before returning.
    if (sent < 0) {
        mediaControlAnswers_.Forget(handle);
        return kErrNotDone;
    }
    KeyedAnswers<>::Answer answer;
    // Blocks the calling thread for up to kDialogSeconds. kErrNotDone after this point means the
    // control was sent but not answered, so the peer may still have carried it out.
    if (mediaControlAnswers_.Await(handle, kDialogSeconds, &answer) !=
        KeyedAnswers<>::Outcome::kAnswered) {
        return kErrNotDone;
    }
    // Returns what SendInfo gave, which can be more than 0, so callers should test for a negative
    // value and not for 0.
    return sent;
}

long NetSessionImpl::RecordPlaybackControl(long handle, MediaControl control) {
    return SendMediaControl(handle, 1, control);
}

long NetSessionImpl::RecordDownloadControl(long handle, MediaControl control) {
    return SendMediaControl(handle, 1, control);
}

// Tells the peer, inside the call, that the media has ended. It does not close the call or remove
// its entry; that is left to the BYE.
long NetSessionImpl::SendMediaEnd(long handle, int notifyType) {
    if (GetState() != kOnline) return kErrNotDone;
    MediaDialog dialog;
    // The entry supplies the subject sent as DeviceID, so a handle that is not in the table fails
    // here, before an SN is drawn.
    if (FindMediaDialog(handle, dialog) != 0) return kErrNotDone;
    MediaStatusNotifyCmd record;
    record.SN = NextSn();
    CopyText(record.DeviceID, dialog.Subject);
    record.NotifyType = notifyType;
    std::string text;
    if (!GetMediaStatusNotifyCmdXML(record, text)) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    // Registered before the send, so that a quick answer finds its entry. The wait is keyed by the
    // call's handle and not by the SN, in a table separate from the controls', so a control
    // answered on the same call does not end this wait.
    mediaEndAnswers_.Expect(handle);
    long sent = Send(*sip, &SipSession::SendCallMessage, handle, text);
    if (sent < 0) {
        mediaEndAnswers_.Forget(handle);
        return kErrNotDone;
    }
    KeyedAnswers<>::Answer answer;
    // As with a control, no answer in time gives kErrNotDone although the message has left.
    // Success returns the value of SendCallMessage.
    if (mediaEndAnswers_.Await(handle, kDialogSeconds, &answer) !=
        KeyedAnswers<>::Outcome::kAnswered) {
        return kErrNotDone;
    }
    return sent;
}

long NetSessionImpl::RecordPlaybackEnd(long handle, int notifyType) {
    return SendMediaEnd(handle, notifyType);
}

long NetSessionImpl::RecordDownloadEnd(long handle, int notifyType) {
    return SendMediaEnd(handle, notifyType);
}

// ---- Closing ------------------------------------------------------------------------------
// The dialog entry stays until the BYE is answered or the peer's BYE comes (media events).

long NetSessionImpl::RealtimeVodBye(long handle) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    long result = sip->Bye(handle, 0);
    // A call without its answer yet is closed when the answer comes: that is no failure.
    return result == kSipDialogNotYet ? 0 : result;
}

long NetSessionImpl::VoiceTalkbackBye(long handle) {
    if (GetState() != kOnline) return kErrNotDone;
    std::shared_ptr<SipSession> sip = GetSipSession();
    // Unlike RealtimeVodBye, this returns the result of Bye as it is, so callers of the talkback,
    // picture, playback and download closings can see kSipDialogNotYet.
    return sip ? sip->Bye(handle, 0) : kErrNotDone;
}

long NetSessionImpl::TrfcVioPicSubscribeBye(long handle) { return VoiceTalkbackBye(handle); }

long NetSessionImpl::SendMediaBye(long handle) {
    OutputDebugStringA("\r\n Sokel--->RecordQuestBye. \r\n");
    // Closing needs only the handle, so playback and download share the talkback path. A change to
    // VoiceTalkbackBye therefore also affects pictures and recordings.
    return VoiceTalkbackBye(handle);
}

long NetSessionImpl::RecordPlaybackBye(long handle) { return SendMediaBye(handle); }

long NetSessionImpl::RecordDownloadBye(long handle) { return SendMediaBye(handle); }

}  // namespace SOKEL_LIB
