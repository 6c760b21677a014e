// The request and answer exchange of a session: the one send-and-wait sequence, the answer
// setters of the handlers, the answer-text queues and the routing of status answers.
#include <chrono>

#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SipSession.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

constexpr const char* kMessageMethod = "MESSAGE";

// This is wall-clock time, not steady: setting the clock can make a later stamp smaller than an
// earlier one.
int64_t WallClockMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Exchange NetSessionImpl::SendAndWait(const RequestHold& hold, const BodyBuilder& build,
                                     const ExchangeSpec& spec) {
    return Run(&hold.Slot(), build, spec);
}

// With no slot to wait on, statusCmdType alone decides whether Run waits: left at 0, even the
// default 32 seconds end in kSent right after the send.
Exchange NetSessionImpl::SendAndWait(const BodyBuilder& build, const ExchangeSpec& spec) {
    return Run(nullptr, build, spec);
}

Exchange NetSessionImpl::Run(AnswerSlot* slot, const BodyBuilder& build, const ExchangeSpec& spec) {
    using Outcome = Exchange::Outcome;
    // Counted before the stop test, so that a destructor starting after this line waits for the
    // exchange and the members used below outlive it.
    OperationScope busy(*this);
    Exchange x;
    if (IsStopping()) {
        x.outcome = Outcome::kStopping;
        return x;
    }
    // The outcome is still kNotOnline from its initialiser, and no SN has been drawn.
    if (spec.requireOnline && GetState() != kOnline) return x;
    std::shared_ptr<SipSession> sip = GetSipSession();
    if (!sip) {
        x.outcome = Outcome::kNoSipSession;
        return x;
    }
    // A build failure after this line still uses up a drawn number, so the SNs the peer sees can
    // have gaps.
    x.sn = spec.sn ? *spec.sn : NextSn();
    std::string xml;
    if (!build(x.sn, xml)) {
        x.outcome = Outcome::kBuildFailed;
        return x;
    }
    bool waitsForStatus = spec.statusCmdType != 0;
    bool waits = spec.seconds != 0 && (waitsForStatus || slot != nullptr);
    // The status answer is found by our SN: its entry exists before the peer can answer.
    if (waits && waitsForStatus) pendingAnswers_.Add(spec.statusCmdType, x.sn);
    x.sent = sip->SendMessage(kMessageMethod, xml.c_str(), static_cast<int>(xml.size()));
    // A transaction wait uses the send result as its key, so 0 fails there along with the
    // negatives. A status wait is keyed by the SN, so a result of 0 goes on to Await.
    if (x.sent < 0 || (waits && !waitsForStatus && x.sent == 0)) {
        if (waits && waitsForStatus) pendingAnswers_.Remove(x.sn);
        x.outcome = Outcome::kSendFailed;
        return x;
    }
    if (!waits) {
        x.outcome = Outcome::kSent;
        return x;
    }
    AnswerSlot::Answers::Answer answer;
    AnswerSlot::Answers::Outcome waited;
    if (waitsForStatus) {
        waited = pendingAnswers_.Await(x.sn, spec.seconds, &answer);
    } else {
        // Keyed by the transaction: an answer that came before this line is kept for it.
        slot->Table().Expect(x.sent);
        waited = slot->Table().Await(x.sent, spec.seconds, &answer);
    }
    // Stopping outranks an answer: one that arrived just as the session stopped is dropped, and
    // the caller sees kStopping.
    if (waited == AnswerSlot::Answers::Outcome::kStopped || IsStopping()) {
        x.outcome = Outcome::kStopping;
        return x;
    }
    if (waited == AnswerSlot::Answers::Outcome::kTimedOut) {
        x.outcome = Outcome::kNoAnswer;
        return x;
    }
    // A transaction answer of -1 becomes kRefused. A status of -1 becomes kAnswered with code -1,
    // so after a status exchange the caller must read code as well as Ok().
    x.code = answer.code;
    x.text = std::move(answer.payload);
    // A status answer is the result itself, whatever its value.
    x.outcome = x.code == 0 || waitsForStatus ? Outcome::kAnswered : Outcome::kRefused;
    return x;
}

long NetSessionImpl::Answer200(SipSession* sip, int tid) {
    return sip != nullptr ? sip->AnswerMessage(tid, 0, nullptr, 0) : kErrNotDone;
}

long NetSessionImpl::AnswerFailure(SipSession* sip, int tid) {
    return sip != nullptr ? sip->AnswerMessage(tid, -1, nullptr, 0) : kErrNotDone;
}

AnswerTextQueue& NetSessionImpl::Texts(AnswerFamily family) {
    switch (family) {
        case AnswerFamily::kPrivilege:
            return privilegeTexts_;
        case AnswerFamily::kDepartment:
            return departmentTexts_;
        case AnswerFamily::kUserIDInfo:
            return userInfoText_;
        case AnswerFamily::kCustomGroup:
            return customGroupTexts_;
        case AnswerFamily::kTemplateCatalog:
            return templateCatalogTexts_;
        case AnswerFamily::kTemplateContent:
            return templateContentTexts_;
        case AnswerFamily::kScene:
            return sceneTexts_;
        case AnswerFamily::kAsset:
            return assetTexts_;
        case AnswerFamily::kMonitorWall:
            return monitorWallTexts_;
    }
    // Reached only by a value outside the enumerators, which then shares the privilege queue.
    return privilegeTexts_;
}

// The time is stamped before the text is queued, so a collector that finds the text also finds its
// stamp already set.
long NetSessionImpl::QueueAnswerText(AnswerFamily family, std::string text) {
    TouchLastAnswerTime();
    Texts(family).Add(std::move(text));
    return 0;
}

std::vector<std::string> NetSessionImpl::TakeAnswerTexts(AnswerFamily family) {
    return Texts(family).TakeAll();
}

void NetSessionImpl::ClearAnswerTexts(AnswerFamily family) { Texts(family).Clear(); }

void NetSessionImpl::TouchLastAnswerTime() { lastAnswerTime_.store(WallClockMicroseconds()); }

void NetSessionImpl::RouteResponseStatus(long sn, long code, std::string text) {
    // Without a notifier the status is dropped here, and this call does not wake the exchange
    // waiting on the SN.
    if (GetNotifier() == nullptr) return;
    pendingAnswers_.Route(sn, code, std::move(text));
}

long NetSessionImpl::SetServiceImplInfo(long sn, const KvDOMAIN::ServiceImplInfo& info) {
    serviceResult_.Deliver(sn, 0, info);
    return 0;
}

long NetSessionImpl::SetWebServiceImplInfo(long sn, const KvDOMAIN::WebServiceImplInfo& info) {
    webServiceResult_.Deliver(sn, 0, info);
    return 0;
}

// The code is 0 even when changed is false: it says that the peer replied, and the payload says
// what it replied.
long NetSessionImpl::SetChangePWResult(long sn, bool changed) {
    passwordResult_.Deliver(sn, 0, changed);
    return 0;
}

long NetSessionImpl::OnMediaControlAnswered(long call, long status) {
    mediaControlAnswers_.Deliver(call, status);
    return 0;
}

// Kept in a table apart from the control answers because both are keyed by the call: sharing one,
// an end answer could be taken for a control answer of the same call.
long NetSessionImpl::OnMediaEndAnswered(long call, long status) {
    mediaEndAnswers_.Deliver(call, status);
    return 0;
}

}  // namespace SOKEL_LIB
