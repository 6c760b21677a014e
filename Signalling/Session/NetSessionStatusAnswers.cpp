// Status answers of a session and its stream notices: small single MESSAGEs that belong
// to no query, each waited for 10 seconds (the in-call status answer is not waited for).
#include <string>

#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SipSession.h"

namespace SOKEL_LIB {
namespace {

// A failed send keeps its own code. A refusal, a missing answer and a stopping session all become
// kErrNotDone, so callers cannot tell these apart.
long StatusResult(const Exchange& x) {
    if (x.Ok()) return 0;
    return x.outcome == Exchange::Outcome::kSendFailed ? kErrSendFailed : kErrNotDone;
}

// ResponseStatus gives the SN of the request it answers, so that the peer can match the two. The
// notices leave it empty.
ExchangeSpec StatusSpec(std::optional<int> sn = std::nullopt) {
    ExchangeSpec spec;
    spec.seconds = kStatusSeconds;
    spec.sn = sn;
    return spec;
}

// One body for both ways of answering: as a MESSAGE of its own, or inside a call.
bool ResponseStatusBody(int sn, int status, const std::string& info, std::string& xml) {
    ResponseStatusCmd record;
    record.SN = sn;
    record.Status = status;
    record.Info = info;
    return GetResponseStatusCmdXML(record, xml);
}

}  // namespace

long NetSessionImpl::UpdateRTStreamLevelNotify(long handle, int level) {
    RequestHold hold = streamLevelSlot_.Hold();
    Exchange x = SendAndWait(
        hold,
        [handle, level](int sn, std::string& xml) {
            UpdateRTStreamLevelNotifyCmd record;
            record.SN = sn;
            record.Handle = handle;
            record.Level = level;
            return GetUpdateRTStreamLevelNotifyCmdXML(record, xml);
        },
        StatusSpec());
    return StatusResult(x);
}

long NetSessionImpl::ResponseStatus(int sn, int status, std::string info) {
    RequestHold hold = responseStatusSlot_.Hold();
    Exchange x = SendAndWait(
        hold,
        [status, &info](int answered, std::string& xml) {
            // Uses the SN handed to the builder, which the spec below sets to the answered one.
            return ResponseStatusBody(answered, status, info, xml);
        },
        StatusSpec(sn));
    return StatusResult(x);
}

long NetSessionImpl::StreamResponseStatus(long handle, int sn, int status, std::string info) {
    // Shares the slot with ResponseStatus. The state is read after the hold is taken, so it is
    // current at the send.
    RequestHold hold = responseStatusSlot_.Hold();
    if (GetState() != kOnline) return kErrNotDone;
    std::string xml;
    if (!ResponseStatusBody(sn, status, info, xml)) return kErrNotDone;
    // The shared pointer keeps the SIP session alive until the send has returned.
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    long sent = sip->SendInfo(handle, xml.c_str(), static_cast<int>(xml.size()), 0);
    // Negative codes pass through unchanged; other values of the send become 0.
    return sent < 0 ? sent : 0;
}

long NetSessionImpl::CommonMsgNotify(std::string message) {
    RequestHold hold = commonMsgSlot_.Hold();
    Exchange x = SendAndWait(
        hold,
        [&message](int sn, std::string& xml) {
            CommonMsgNotifyCmd record;
            record.SN = sn;
            record.Message = message;
            return GetCommonMsgNotifyCmdXML(record, xml);
        },
        StatusSpec());
    return StatusResult(x);
}

long NetSessionImpl::AnswerMessageStatus(long transaction, int status) {
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) return kErrNotDone;
    // Status 0 is answered without a body.
    if (status == 0) return sip->AnswerMessage(transaction, 0, nullptr, 0);
    // Other statuses also travel as decimal text in the body: 404 gives the text 404 with length
    // 3.
    std::string text = std::to_string(status);
    return sip->AnswerMessage(transaction, status, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace SOKEL_LIB
