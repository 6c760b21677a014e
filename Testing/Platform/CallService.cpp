/*
 * Plays the called side of SIP calls for the test platform: it judges an INVITE, answers it with
 * SDP, starts a media stream and serves the requests inside the dialog until the call ends. The
 * table calls_, keyed by Call-ID, ties together the dialog, the INVITE transaction, the transport
 * and the stream. Handlers either return a status to be sent as the reply, or return 0 when they
 * have dealt with the request themselves. EndCall and Clear release what a call holds, and work
 * posted for later looks the call up again because it may have ended.
 */
#include "Testing/Platform/CallService.h"

#include <algorithm>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include <cstdlib>
#include <cstring>

#include "Testing/Platform/MansRtspRequest.h"
#include "Testing/Platform/ManscdpService.h"
#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/MediaServer.h"
#include "Testing/Platform/PlatformControls.h"
#include "Testing/Platform/Registrar.h"
#include "Testing/Platform/RequestLog.h"
#include "Testing/Platform/SdpText.h"

namespace kvtest {
namespace {

constexpr const char* kSdpType = "APPLICATION/SDP";
constexpr const char* kMansRtspType = "Application/MANSRTSP";

// Headers that are absent give empty strings. Body and status are left to the callers, which fill
// them in before logging.
ReceivedRequest RecordOf(const sip_t* sip) {
    ReceivedRequest record;
    record.method = sip->sip_request != nullptr ? sip->sip_request->rq_method_name : "";
    record.user =
        sip->sip_from && sip->sip_from->a_url->url_user ? sip->sip_from->a_url->url_user : "";
    record.callId = sip->sip_call_id != nullptr ? sip->sip_call_id->i_id : "";
    return record;
}

std::string ContactUrl(const sip_t* sip) {
    if (sip->sip_contact == nullptr) {
        return std::string();
    }
    char text[512];
    // The encoded length is checked against the buffer, so a URL of 512 characters or more gives
    // an empty string and not a truncated address.
    const isize_t size = url_e(text, sizeof(text), sip->sip_contact->m_url);
    return size > 0 && static_cast<std::size_t>(size) < sizeof(text) ? std::string(text, size)
                                                                     : std::string();
}

bool IsTcp(tport_t* tport) {
    const tp_name_t* name = tport != nullptr ? tport_name(tport) : nullptr;
    return name != nullptr && name->tpn_proto != nullptr &&
           std::strcmp(name->tpn_proto, "tcp") == 0;
}

}  // namespace

CallService::CallService(SipAgent& agent, Registrar& registrar, PlatformControls& controls,
                         RequestLog& log, MediaServer& media, ManscdpService& manscdp,
                         std::string platformId, double pace, bool playbackSpansOffer)
    : agent_(agent),
      registrar_(registrar),
      controls_(controls),
      log_(log),
      media_(media),
      manscdp_(manscdp),
      platformId_(std::move(platformId)),
      pace_(pace),
      playbackSpansOffer_(playbackSpansOffer) {}

// The checks run in order and the first that fails sets the status, so an unregistered sender gets
// 403 even when its SDP is broken. A status still at 0 afterwards means that the offer is
// acceptable.
int CallService::OnInvite(nta_incoming_t* irq, const sip_t* sip) {
    ReceivedRequest record = RecordOf(sip);
    record.body = BodyOf(sip);
    SdpOffer offer;
    if (!registrar_.IsRegisteredSender(irq, sip)) {
        record.status = 403;
    } else if (!SdpText::ParseOffer(record.body, &offer)) {
        record.status = 400;
    } else if (!offer.hasVideo && !offer.hasAudio) {
        record.status = 488;  // a call carries video, or talkback audio
    } else if (calls_.count(record.callId) > 0) {
        record.status = 491;  // a re-INVITE of a running call is not taken
    }
    record.deviceId = offer.deviceId;
    if (record.status != 0) {
        log_.Add(record);
        return record.status;
    }
    if (!controls_.AnswerInvites()) {
        // Kept open so that retransmissions are absorbed and stay unanswered as well.
        log_.Add(record);
        // The transaction is owned by this list until Clear destroys it.
        unanswered_.push_back(irq);
        return 0;
    }

    SdpAnswer answer;
    answer.platformId = platformId_;
    answer.mediaIp = agent_.Host();
    answer.mediaPort = media_.Port();
    answer.ssrc = ChooseSsrc(offer.ssrc);
    int refusal = 0;
    controls_.InviteRefusal(&refusal, &answer.returnValue);
    if (refusal != 0) {
        // The client reads the reason from the answer's ReturnValue.
        const std::string sdp = SdpText::BuildAnswer(offer, answer);
        record.status = refusal;
        log_.Add(record);
        // Replied to here and not through the return value, because this refusal has to carry an
        // SDP body.
        nta_incoming_treply(irq, refusal, "Refused", SIPTAG_CONTENT_TYPE_STR(kSdpType),
                            SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
        nta_incoming_destroy(irq);
        return 0;
    }

    const std::string callId = record.callId;
    // The handler captures the Call-ID and no reference to the Call: the dialog is closed only
    // after the entry has left calls_, so each request has to look it up.
    nta_leg_t* leg = agent_.AcceptDialog(
        irq, sip, [this, callId](nta_incoming_t* request, const sip_t* message) {
            return OnCallRequest(callId, request, message);
        });
    if (leg == nullptr) {
        record.status = 500;
        log_.Add(record);
        return 500;
    }
    Call call;
    call.leg = leg;
    // The INVITE transaction is kept past the 200 and released when its ACK arrives or the call
    // ends.
    call.invite = irq;
    call.ssrc = answer.ssrc;
    call.deviceId = offer.deviceId;
    call.target = ContactUrl(sip);
    // Holds a transport reference, which EndCall or Clear gives back with tport_decref.
    call.tport = agent_.TransportOf(irq);
    StreamSetup setup;
    setup.callId = callId;
    setup.kind = offer.sessionName;
    setup.deviceId = offer.deviceId;
    setup.ssrc = answer.ssrc;
    setup.tcp = offer.IsTcp();
    setup.pace = pace_;
    setup.talkback = offer.hasAudio;
    // For a download the length in the offer serves as the byte to start from; without one the
    // stream keeps its default start.
    if (offer.sessionName == "Download" && offer.length > 0) setup.startByte = offer.length;
    // The stream lasts as long as the offered range, up to kMaxSeconds: a start of 1000 and a stop
    // of 1060 ask for 60 seconds. Otherwise the default length stays.
    if (playbackSpansOffer_ && offer.sessionName == "Playback" && offer.stop > offer.start)
        setup.seconds = std::min<int64_t>(offer.stop - offer.start, StreamSetup::kMaxSeconds);
    call.streamId = media_.AddStream(setup);

    const std::string sdp = SdpText::BuildAnswer(offer, answer);
    // The contact names the transport for TCP, since a SIP URI without that parameter would lead
    // the client to send its later requests over UDP.
    const std::string contact = "<sip:" + platformId_ + "@" + agent_.Host() + ":" +
                                std::to_string(agent_.Port()) +
                                (IsTcp(call.tport) ? ";transport=tcp>" : ">");
    // Bound before the 200 goes out, so that the ACK it brings finds its handler.
    nta_incoming_bind(irq, &CallService::OnInviteAck,
                      reinterpret_cast<nta_incoming_magic_t*>(this));
    // Stored before the reply as well: the requests that follow find the call, and its SSRC counts
    // as taken.
    calls_[callId] = call;
    record.status = 200;
    log_.Add(record);
    nta_incoming_treply(irq, SIP_200_OK, SIPTAG_CONTACT_STR(contact.c_str()),
                        SIPTAG_CONTENT_TYPE_STR(kSdpType), SIPTAG_PAYLOAD_STR(sdp.c_str()),
                        TAG_END());
    return 0;
}

uint32_t CallService::ChooseSsrc(const std::string& offered) {
    // The receiver finds its stream by SSRC, so two calls never share one.
    const auto inUse = [this](uint32_t ssrc) {
        for (const auto& entry : calls_) {
            if (entry.second.ssrc == ssrc) {
                return true;
            }
        }
        return false;
    };
    // The offered text is read as decimal, so leading zeros drop out; text that is no number gives
    // 0 and leads to a number from the counter.
    const long value = std::atol(offered.c_str());
    if (value > 0 && !inUse(static_cast<uint32_t>(value))) {
        return static_cast<uint32_t>(value);
    }
    uint32_t ssrc = nextSsrc_++;
    // Skips 0, which the counter reaches on wrapping round, and numbers in use. With the counter
    // at 7 and 7 taken, the result is 8 and the counter is left at 9.
    while (ssrc == 0 || inUse(ssrc)) {
        ssrc = nextSsrc_++;
    }
    return ssrc;
}

int CallService::OnInviteAck(nta_incoming_magic_t* magic, nta_incoming_t* irq, const sip_t* sip) {
    auto* self = reinterpret_cast<CallService*>(magic);
    for (auto& entry : self->calls_) {
        if (entry.second.invite != irq) {
            continue;
        }
        // The transaction can also report an end without an ACK, with no message at all. Nothing
        // is logged then, but the INVITE is released all the same.
        if (sip != nullptr && sip->sip_request != nullptr &&
            sip->sip_request->rq_method == sip_method_ack) {
            ReceivedRequest record = RecordOf(sip);
            record.body = BodyOf(sip);
            self->log_.Add(record);
        }
        self->ReleaseInvite(entry.second);
        break;
    }
    return 0;
}

// Clearing the pointer makes a repeated call harmless, which is needed because both ACK paths,
// EndCall and Clear come through here.
void CallService::ReleaseInvite(Call& call) {
    if (call.invite != nullptr) {
        nta_incoming_destroy(call.invite);
        call.invite = nullptr;
    }
}

int CallService::OnCallRequest(const std::string& callId, nta_incoming_t* irq, const sip_t* sip) {
    ReceivedRequest record = RecordOf(sip);
    const std::string body = BodyOf(sip);
    const auto it = calls_.find(callId);
    // Between EndCall and the posted CloseDialog the dialog can still deliver a request; it is
    // logged and dropped without a reply.
    if (it == calls_.end()) {
        log_.Add(record);
        nta_incoming_destroy(irq);
        return 0;
    }
    Call& call = it->second;
    switch (sip->sip_request->rq_method) {
        case sip_method_ack:
            record.body = body;
            log_.Add(record);
            ReleaseInvite(call);
            // An ACK takes no response in SIP, so the request is only destroyed.
            nta_incoming_destroy(irq);
            return 0;
        case sip_method_info:
            return OnInfo(call, record, irq, body);
        case sip_method_bye:
            record.status = 200;
            log_.Add(record);
            // Erases the entry that call refers to, so call must not be used after this line.
            EndCall(callId);
            return 200;
        case sip_method_message:
            record.body = body;
            record.status = 200;
            log_.Add(record);
            return 200;
        default:
            record.status = 405;
            log_.Add(record);
            return 405;
    }
}

int CallService::OnInfo(Call& call, ReceivedRequest record, nta_incoming_t* irq,
                        const std::string& body) {
    ManscdpHeader header;
    // A body that is not such a query is no error yet: it goes on to the MANSRTSP parser, and only
    // a failure there gives 400.
    if (ReadManscdpHeader(body, &header) && header.root == "Query" &&
        header.cmdType == "LockStream") {
        return OnLockStream(record, irq, body, header);
    }
    record.body = body;
    record.root = "MANSRTSP";
    MansRtspRequest request;
    if (!MansRtspRequest::Parse(body, &request)) {
        record.status = 400;
        log_.Add(record);
        return 400;
    }
    record.cmdType = request.method;
    record.sn = request.cseq;
    // Applied before the reply, so the stream has been told of the command by the time the client
    // reads the 200.
    media_.Control(call.streamId, request);
    record.status = 200;
    log_.Add(record);
    const std::string answer = request.AnswerText();
    nta_incoming_treply(irq, SIP_200_OK, SIPTAG_CONTENT_TYPE_STR(kMansRtspType),
                        SIPTAG_PAYLOAD_STR(answer.c_str()), TAG_END());
    nta_incoming_destroy(irq);
    return 0;
}

// A stream lock inside a live call: 200, then the lock's ResponseStatus by its SN in the same
// call, as a platform confirms a lock once it has taken it.
int CallService::OnLockStream(ReceivedRequest record, nta_incoming_t* irq, const std::string& body,
                              const ManscdpHeader& header) {
    record.body = WireToUtf8(body);
    record.root = header.root;
    record.cmdType = header.cmdType;
    record.sn = header.sn;
    record.status = 200;
    log_.Add(record);
    nta_incoming_treply(irq, SIP_200_OK, TAG_END());
    nta_incoming_destroy(irq);
    const int status = controls_.LockStatus();
    const std::map<std::string, std::string> fields = {
        {"SN", std::to_string(header.sn)},
        {"Status", std::to_string(status)},
        {"Info", status == 0 ? "" : u8"摄像机已被其他用户锁定"}};  // fixture texts are UTF-8
    std::string utf8;
    std::string error;
    // The INFO has already been answered, so a notice that cannot be built or encoded is left out
    // and 0 is still the right return.
    if (!manscdp_.BuildNotice("ResponseStatus", fields, &utf8, &error)) return 0;
    std::string wire;
    if (!FixtureToWire(utf8, &wire, &error)) return 0;
    // Sent once the INFO's own handling is over.
    const std::string callId = record.callId;
    // Call-ID and text are copied because the locals are gone when this runs. The call is looked
    // up again, as a BYE may have ended it meanwhile.
    agent_.Post([this, callId, wire] {
        const auto it = calls_.find(callId);
        if (it == calls_.end()) return;
        SipAgent::Request request;
        request.requestUri = it->second.target;
        request.contentType = ManscdpService::kContentType;
        request.tport = it->second.tport;
        request.body = wire;
        agent_.SendInDialog(it->second.leg, request, nullptr);
    });
    return 0;
}

void CallService::EndCall(const std::string& callId) {
    const auto it = calls_.find(callId);
    if (it == calls_.end()) {
        return;
    }
    // Copied before the erase because the transaction, stream, transport and dialog are released
    // from the copy afterwards.
    Call call = it->second;
    calls_.erase(it);
    ReleaseInvite(call);
    media_.RemoveStream(call.streamId);
    tport_decref(&call.tport);
    // The dialog is still inside its own request callback: it goes once that has returned.
    nta_leg_t* leg = call.leg;
    agent_.Post([this, leg] { agent_.CloseDialog(leg); });
}

bool CallService::HangUp(const std::string& callId) {
    const auto it = calls_.find(callId);
    if (it == calls_.end()) {
        return false;
    }
    SipAgent::Request request;
    request.method = "BYE";
    request.requestUri = it->second.target;
    request.tport = it->second.tport;
    // The BYE has to go out before EndCall, which removes the entry and drops the transport
    // reference that the request uses.
    agent_.SendInDialog(it->second.leg, request, nullptr);
    EndCall(callId);
    return true;
}

void CallService::OnStreamEnded(int streamId) {
    for (auto& entry : calls_) {
        Call& call = entry.second;
        // Streams are matched by the id that AddStream gave; an id whose call has already ended
        // matches nothing and sends no notice.
        if (call.streamId != streamId) {
            continue;
        }
        std::string utf8;
        std::string error;
        const std::map<std::string, std::string> fields = {
            {"DeviceID", call.deviceId},
            {"NotifyType", std::to_string(controls_.FileEndNotifyType())}};
        if (!manscdp_.BuildNotice("MediaStatus", fields, &utf8, &error)) {
            return;
        }
        SipAgent::Request request;
        request.requestUri = call.target;
        request.contentType = ManscdpService::kContentType;
        request.tport = call.tport;
        if (FixtureToWire(utf8, &request.body, &error)) {
            agent_.SendInDialog(call.leg, request, nullptr);
        }
        // The end of the file is only announced: the call and its stream stay until a BYE, HangUp
        // or Clear.
        return;
    }
}

// Closes the dialogs at once where EndCall posts it, so this must not run inside a dialog's
// request callback.
void CallService::Clear() {
    for (auto& entry : calls_) {
        Call& call = entry.second;
        ReleaseInvite(call);
        media_.RemoveStream(call.streamId);
        tport_decref(&call.tport);
        agent_.CloseDialog(call.leg);
    }
    calls_.clear();
    // INVITEs left unanswered have no entry in calls_, so they are destroyed separately.
    for (nta_incoming_t* irq : unanswered_) {
        nta_incoming_destroy(irq);
    }
    unanswered_.clear();
}

}  // namespace kvtest
