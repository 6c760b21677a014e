// Media events of the SIP layer for the calls of a session: the peer's INVITE and the answer
// to ours, ACK, INFO, MESSAGE inside a call and BYE. Each becomes one callback of the kind
// the call was recorded with; a peer's request in a call is answered here.
#include <string>

#include "Common/Domain/CopyText.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/SipLayer/MansRtspCodec.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SdpCodec.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipSession.h"
#include "Signalling/Session/SipLayer/SipTextHelpers.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

// The failure status these handlers give to AnswerInvite and AnswerCallRequest; 0 in the same
// argument means success.
constexpr int kRefuse = 1;

// Pointer and length are tested before body[0] is read, so a null or zero-length body is not
// dereferenced. A body that begins with a zero byte counts as absent too.
bool HasBody(const char* body, int length) {
    return body != nullptr && length > 0 && body[0] != '\0';
}

// Copies exactly length bytes, so the body need not end in a zero byte. An absent body becomes an
// empty string, which spares the callers a null check.
std::string BodyText(const char* body, int length) {
    return HasBody(body, length) ? std::string(body, static_cast<std::size_t>(length))
                                 : std::string();
}

// The media description of a peer's INVITE names the address the peer saw; behind a NAT the
// address it was reached from serves instead, unless the SDP says it is direct.
void SubstituteNatAddress(SipSession& sip, KvDOMAIN::MediaInfo& media) {
    if (media.FlagD || !sip.IsBehindNat()) return;
    std::string nat = sip.GetRemoteNatIP();
    // With no NAT address known, the address from the SDP stays, since an empty one would leave
    // the media with nowhere to go.
    if (!nat.empty()) CopyText(media.ConnectionAddress, nat);
}

// What a peer's MANSRTSP request asks, with the values a missing header leaves.
bool ReadMansRtsp(const char* body, int length, MansRtspRequest* request) {
    // The defaults are written before the body is looked at, so the request is filled even when
    // this returns false. A body without a scale keeps 1.0, which OnInfoEvent then hands on as the
    // control value. False means an absent body or one the parser rejects.
    request->method = 1;
    request->rangeStart = -1;
    request->rangeEnd = -1;
    request->scale = 1.0f;
    request->cseq = 0;
    return HasBody(body, length) && ParseMansRtspHeaders(BodyText(body, length), request) == 0;
}

// One media event as the SDP reader gives it.
struct InviteEvent {
    KvDOMAIN::MediaInfo media;
    // An INVITE or answer without a body keeps this default and is treated as a live call.
    int kind = kSdpPlay;
    int uriParameter = 0;
    int start = 0;
    int stop = 0;
    int64_t length = 0;
    // Filled from start and stop for playback and download only; the other kinds do not pass times
    // to their callbacks.
    HLV_TIME startTime;
    HLV_TIME stopTime;
};

}  // namespace

// Handles both directions: a peer's INVITE (isAnswer 0) and the answer to ours. The SDP is read
// first, then the call's kind and subject are settled and recorded, and last one callback for that
// kind is made. Here a peer's INVITE is answered only to refuse it; a readable one goes to the
// application with its handle, unanswered.
long NetSessionImpl::OnInviteEvent(SipSession* sip, const char* subject, long handle, int isAnswer,
                                   int result, const char* sdp, int length) {
    INetNotifier* notifier = GetNotifier();
    bool answer = isAnswer != 0;
    if (notifier == nullptr) {
        // Nobody can answer the peer's call: it is refused rather than left to time out.
        if (!answer) sip->AnswerInvite(handle, kRefuse, nullptr, 0);
        return kErrNotDone;
    }
    InviteEvent e;
    // Starts true because a missing body is no error; only a body that ParseSdp rejects clears it.
    bool read = true;
    if (HasBody(sdp, length)) {
        read = ParseSdp(BodyText(sdp, length), &e.uriParameter, &e.kind, &e.start, &e.stop,
                        &e.media, &e.length) == 0;
    }
    // An unreadable INVITE is refused before a dialog is recorded, so it leaves no entry behind
    // and raises no callback.
    if (!read && !answer) {
        sip->AnswerInvite(handle, kRefuse, nullptr, 0);
        return kErrNotDone;
    }
    // Keeps the SIP layer's own result, because result may be rewritten below and the picture
    // subscription's answer has to tell the two apart.
    const int givenResult = result;
    // A result of 0 is not replaced by the SDP's code, and neither is kSipAbandonedCallAnswered,
    // because the test that ends an abandoned call further down still compares against it.
    if (!read) {
        // An answer whose SDP cannot be read is no call to use.
        e.media = KvDOMAIN::MediaInfo();
        // ParseSdp writes straight into e, so a failed read may have left parts there; media and
        // kind go back to their defaults.
        e.kind = kSdpPlay;
        // A failure the SIP layer already reported is kept; only a success is turned into
        // kErrNotDone.
        if (result == 0) result = kErrNotDone;
    } else if (result != 0 && result != kSipAbandonedCallAnswered && e.media.ReturnValue != 0) {
        // The peer's own error code, from its SDP.
        result = e.media.ReturnValue;
    }
    std::string callSubject = subject != nullptr ? subject : std::string();
    if (answer) {
        // The kind is the one of our invitation; the SDP's serves only for a call not ours.
        MediaDialog dialog;
        // A return of 0 means the call was found. Its recorded kind then overrides the one from
        // the SDP, so the callback matches what was asked for even if the peer's answer describes
        // something else.
        if (FindMediaDialog(handle, dialog) == 0) {
            e.kind = dialog.Kind;
            if (subject == nullptr) callSubject = dialog.Subject;
        }
        // Recorded before the callback, so that ACK, INFO, MESSAGE and BYE events can look the
        // kind up by handle. Without a subject the existing record is left as it is.
        if (subject != nullptr) AddMediaDialog(handle, MediaDialog{e.kind, callSubject});
    } else {
        // Done before the callback, so the application sees the address to send to. It applies to
        // a peer's INVITE only; the media of an answer is passed on as read.
        SubstituteNatAddress(*sip, e.media);
        AddMediaDialog(handle, MediaDialog{e.kind, callSubject});
    }
    // Null tells the application that no subject is known, while a subject given as "" stays an
    // empty string. The pointer refers to callSubject and is valid only until this method returns,
    // so a callback that needs the text later must copy it.
    const char* who = callSubject.empty() && subject == nullptr ? nullptr : callSubject.c_str();
    if (answer && result == kSipAbandonedCallAnswered) {
        // The application closed the call before its answer came: it is ended now.
        sip->Ack(handle, nullptr, 0, 0);
        // The BYE follows the ACK, which completes the answered INVITE first. The callback below
        // is still made and carries kSipAbandonedCallAnswered.
        sip->Bye(handle, 0);
    }
    if (e.kind == kSdpPlayback || e.kind == kSdpDownload) {
        if (e.kind == kSdpDownload) OutputDebugStringA("Sokel--->Invite请求1.\r\n");
        e.startTime = UtcToHlvTime(e.start);
        e.stopTime = UtcToHlvTime(e.stop);
        if (e.kind == kSdpDownload) OutputDebugStringA("Sokel--->Invite请求2.\r\n");
    }
    switch (e.kind) {
        case kSdpPlay:
            if (answer) {
                notifier->onRealtimeVodR(this, handle, who, &e.media, result);
            } else {
                notifier->onRealtimeVod(this, handle, who, &e.media);
            }
            break;
        case kSdpPlayback:
            if (answer) {
                notifier->onRecordPlaybackR(this, handle, who, result, e.startTime, e.stopTime,
                                            &e.media);
            } else {
                // The length and the URI parameter go only with a peer's request; the answer
                // callbacks carry the result instead.
                notifier->onRecordPlayback(this, handle, who, e.startTime, e.stopTime, e.length,
                                           &e.media, e.uriParameter);
            }
            break;
        case kSdpDownload:
            if (answer) {
                notifier->onRecordDownloadR(this, handle, who, result, e.startTime, e.stopTime,
                                            &e.media);
            } else {
                notifier->onRecordDownload(this, handle, who, e.startTime, e.stopTime, e.length,
                                           &e.media, e.uriParameter);
            }
            break;
        case kSdpPicSubscribe:
            if (!answer) {
                notifier->onTrfcVioPicSubscribe(this, handle, who, &e.media);
            } else if (givenResult == 0 && read) {
                // Success needs both a result of 0 from the SIP layer and a readable SDP, or no
                // SDP at all.
                notifier->onTrfcVioPicSubscribeR(this, handle, who, 0, &e.media);
            } else {
                // A failure carries neither subject nor media. The SIP layer's result goes first:
                // with 486 from the layer and a code of 3 in the SDP, result is 3, yet this
                // callback gets 486, where a live call's gets 3. When the layer gave 0 but the SDP
                // was unreadable, givenResult is 0 and kErrNotDone is reported.
                notifier->onTrfcVioPicSubscribeR(this, handle, nullptr,
                                                 givenResult != 0 ? givenResult : result, nullptr);
            }
            break;
        case kSdpVoiceTalkback:
            if (answer) {
                notifier->onVoiceTalkbackR(this, handle, who, &e.media, result);
            } else {
                notifier->onVoiceTalkback(this, handle, who, &e.media);
            }
            break;
        default:
            break;
    }
    return 0;
}

long NetSessionImpl::OnAckEvent(SipSession*, long handle, int, int, const char*, int) {
    INetNotifier* notifier = GetNotifier();
    if (notifier == nullptr) return kErrNotDone;
    // An ACK brings no kind of its own, so the one recorded at the INVITE selects the callback. A
    // handle with no record matches no case and the event is dropped with 0.
    switch (GetMediaDialogKind(handle)) {
        case kSdpPlay:
            DebugText("\r\nSokel--->回调ACK：%ld\r\n", handle);
            notifier->onRealtimeVodAck(this, handle, nullptr);
            break;
        case kSdpPlayback:
            notifier->onRecordPlaybackAck(this, handle, nullptr);
            break;
        case kSdpDownload:
            notifier->onRecordDownloadAck(this, handle, nullptr);
            break;
        case kSdpPicSubscribe:
            notifier->onTrfcVioPicSubscribeAck(this, handle, nullptr);
            break;
        case kSdpVoiceTalkback:
            notifier->onVoiceTalkbackAck(this, handle, nullptr);
            break;
        default:
            break;
    }
    return 0;
}

namespace {

// The MANSCDP body of a real-time call to its handler: lock requests, lock notices and
// status answers; -1 when the body has no root element.
int RouteLiveCallBody(NetSessionImpl& session, SipSession* sip, long handle, const char* body,
                      int length, bool closeNotices, INetNotifier* notifier) {
    std::string text = BodyText(body, length);
    std::string root;
    GetRootElementName(text.c_str(), &root);
    if (root.empty()) return kErrNotDone;
    std::string cmdType;
    GetChildText(text.c_str(), "CmdType", &cmdType);
    // The lock handlers take the call as an int.
    int call = static_cast<int>(handle);
    // Root element and CmdType must both match. A body that matches no branch is ignored with 0,
    // and the handlers' own results are not passed on, so a body they cannot parse gives 0 as
    // well.
    if (root == "Query" && cmdType == "LockStream") {
        session.OnQueryLockStream(sip, call, text);
    } else if (root == "Response" && cmdType == "ResponseStatus") {
        session.OnCallResponseStatus(sip, call, text);
    } else if (root == "Notify" && cmdType == "LockStreamNotify") {
        session.OnNotifyLockStreamNotify(sip, call, text);
    } else if (closeNotices && root == "Response" && cmdType == "ForceCloseStreamNotify") {
        // Reached only from OnCallMessageEvent, which passes closeNotices as true; the same body
        // in an INFO is ignored.
        CommonResponseCmd record;
        if (ParseCommonResponseCmdXML(record, text)) {
            notifier->onForceCloseStreamNotify(&session, record.Type, handle, record.Status);
        }
    }
    return 0;
}

}  // namespace

// What an INFO means depends on the call's recorded kind: in a live call it carries an XML
// command, in playback and download a MANSRTSP control. The other kinds take none and refuse it.
long NetSessionImpl::OnInfoEvent(SipSession* sip, long handle, long transaction, int isAnswer,
                                 int status, const char* body, int length) {
    INetNotifier* notifier = GetNotifier();
    bool request = isAnswer == 0;
    long kind = GetMediaDialogKind(handle);
    if (notifier == nullptr || kind < 0) {
        // A request for no call of ours (or that nobody can take) gets the failure status.
        if (request) sip->AnswerCallRequest(transaction, kRefuse, nullptr, 0);
        return notifier == nullptr ? kErrNotDone : 0;
    }
    if (kind == kSdpPlay) {
        if (!request) return 0;
        // Answered before the body is routed, so the peer learns that the request arrived, not
        // whether it was understood.
        sip->AnswerCallRequest(transaction, 0, nullptr, 0);
        return RouteLiveCallBody(*this, sip, handle, body, length, false, notifier);
    }
    if (kind != kSdpPlayback && kind != kSdpDownload) {
        if (request) sip->AnswerCallRequest(transaction, kRefuse, nullptr, 0);
        return 0;
    }
    if (!request) {
        // The session takes in the status before the application is called.
        OnMediaControlAnswered(handle, status);
        if (kind == kSdpPlayback) {
            notifier->onRecordPlaybackControlR(this, handle, status);
        } else {
            notifier->onRecordDownloadControlR(this, handle, status);
        }
        return 0;
    }
    MansRtspRequest rtsp;
    std::string answer;
    // The answer is built from the request's own cseq and session before anything is sent, so a
    // failure in reading or in building can still be refused. The second call is skipped if the
    // first fails.
    if (!ReadMansRtsp(body, length, &rtsp) ||
        BuildMansRtspAnswer(rtsp.cseq, rtsp.session, &answer) != 0) {
        sip->AnswerCallRequest(transaction, kRefuse, nullptr, 0);
        return 0;
    }
    // Sent ahead of the callback, so nothing the application does there can alter or delay it.
    sip->AnswerCallRequest(transaction, 0, answer.c_str(), static_cast<int>(answer.size()));
    MediaControl control;
    control.Value = rtsp.scale;
    if (kind == kSdpPlayback) {
        // A playback resumes with PLAY as well.
        control.Command = rtsp.method == kMansRtspResume ? kMansRtspPlay : rtsp.method;
        notifier->onRecordPlaybackControl(this, handle, &control);
    } else {
        // A download keeps the two commands apart: kMansRtspResume arrives as such, where a
        // playback would receive kMansRtspPlay.
        control.Command = rtsp.method;
        OutputDebugStringA("Sokel--->下载控制前.\r\n");
        notifier->onRecordDownloadControl(this, handle, &control);
        OutputDebugStringA("Sokel--->下载控制后.\r\n");
    }
    return 0;
}

// Takes the same route by kind as OnInfoEvent, but in playback and download a MESSAGE reports the
// end of the media instead of controlling it.
long NetSessionImpl::OnCallMessageEvent(SipSession* sip, long handle, long transaction,
                                        int isAnswer, int status, const char* body, int length) {
    INetNotifier* notifier = GetNotifier();
    bool request = isAnswer == 0;
    long kind = GetMediaDialogKind(handle);
    if (notifier == nullptr || kind < 0) {
        if (request) sip->AnswerCallRequest(transaction, kRefuse, nullptr, 0);
        return notifier == nullptr ? kErrNotDone : 0;
    }
    if (kind == kSdpPlay) {
        if (request) sip->AnswerCallRequest(transaction, 0, nullptr, 0);
        // Unlike in OnInfoEvent, bodies of answers are routed too, and forced close notices are
        // let through.
        return RouteLiveCallBody(*this, sip, handle, body, length, true, notifier);
    }
    if (kind != kSdpPlayback && kind != kSdpDownload) {
        if (request) sip->AnswerCallRequest(transaction, kRefuse, nullptr, 0);
        return 0;
    }
    bool download = kind == kSdpDownload;
    if (!request) {
        OnMediaEndAnswered(handle, status);
        if (download) {
            notifier->onRecordDownloadEndR(this, handle, status);
        } else {
            notifier->onRecordPlaybackEndR(this, handle, status);
        }
        return 0;
    }
    // Success is sent before the body is parsed; an unreadable body is therefore accepted towards
    // the peer but raises no callback.
    sip->AnswerCallRequest(transaction, 0, nullptr, 0);
    MediaStatusNotifyCmd record;
    if (!ParseMediaStatusNotifyCmdXML(record, BodyText(body, length))) return 0;
    if (download) {
        OutputDebugStringA("\r\n Sokel--->onRecordDownloadEnd.\r\n");
        notifier->onRecordDownloadEnd(this, handle, record.NotifyType);
    } else {
        notifier->onRecordPlaybackEnd(this, handle, record.NotifyType);
    }
    return 0;
}

long NetSessionImpl::OnByeEvent(SipSession* sip, long handle, int isAnswer, int status) {
    bool request = isAnswer == 0;
    // The SIP layer leaves the peer's BYE to us: it is answered whatever follows.
    if (request) sip->AnswerInvite(handle, 0, nullptr, 0);
    INetNotifier* notifier = GetNotifier();
    // The kind has to be read before the record is removed, because the switch below depends on
    // it. A further BYE for the same handle finds no kind and raises no callback.
    long kind = GetMediaDialogKind(handle);
    // The call is over before anyone hears of it: a callback sees it gone.
    if (kind >= 0) RemoveMediaDialog(handle);
    // Tested after the removal, so the record goes even when there is no notifier to tell.
    if (notifier == nullptr || kind < 0) return notifier == nullptr ? kErrNotDone : 0;
    switch (kind) {
        case kSdpPlay:
            if (request) {
                notifier->onRealtimeVodBye(this, handle);
            } else {
                notifier->onRealtimeVodByeR(this, handle, status);
            }
            break;
        case kSdpPlayback:
            if (request) {
                notifier->onRecordPlaybackBye(this, handle);
            } else {
                notifier->onRecordPlaybackByeR(this, handle, status);
            }
            break;
        case kSdpDownload:
            if (request) {
                OutputDebugStringA("Sokel--->下载结束前.\r\n");
                notifier->onRecordDownloadBye(this, handle);
                OutputDebugStringA("Sokel--->下载结束后.\r\n");
            } else {
                notifier->onRecordDownloadByeR(this, handle, status);
            }
            break;
        case kSdpPicSubscribe:
            if (request) {
                notifier->onTrfcVioPicSubscribeBye(this, handle);
            } else {
                notifier->onTrfcVioPicSubscribeByeR(this, handle, status);
            }
            break;
        case kSdpVoiceTalkback:
            if (request) {
                notifier->onVoiceTalkbackBye(this, handle);
            } else {
                notifier->onVoiceTalkbackByeR(this, handle, status);
            }
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace SOKEL_LIB
