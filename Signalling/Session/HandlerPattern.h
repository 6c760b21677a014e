#pragma once
// The rule most handlers of incoming MESSAGE bodies follow. Request mode (a peer's request):
// answer the transaction 200, read the body into its command record, and hand the record to
// the notifier. Answer mode (the answer to a MESSAGE this session sent, whose body comes back
// with it): record the answer code for the exchange that waits on the family's slot.
#include <string>

#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"

namespace SOKEL_LIB {

constexpr int kRequestMode = 0;
constexpr int kAnswerMode = 1;

// Where the 200 answer stands against the notifier test.
enum class AnswerRule {
    kAlways,        // answered first: the peer learns only that the message arrived
    kWithNotifier,  // without a notifier the request stays unanswered
};

// Request mode of the rule. parse(record, body) fills a fresh record; call(notifier, record)
// makes the callback, with the record alive until it returns.
template <typename Record, typename Parse, typename Call>
int HandleRequest(NetSessionImpl& session, SipSession* sip, int tid, const std::string& body,
                  AnswerRule rule, Parse parse, Call call) {
    INetNotifier* notifier = session.GetNotifier();
    if (rule == AnswerRule::kWithNotifier && notifier == nullptr) return 0;
    NetSessionImpl::Answer200(sip, tid);
    Record record;
    if (!parse(record, body) || notifier == nullptr) return 0;
    call(*notifier, record);
    return 0;
}

// Both modes: slot null records nothing in answer mode; any other mode does nothing.
template <typename Record, typename Parse, typename Call>
int HandleMessage(NetSessionImpl& session, SipSession* sip, int mode, int tid,
                  const std::string& body, int code, AnswerSlot* slot, AnswerRule rule, Parse parse,
                  Call call) {
    if (mode == kAnswerMode) {
        if (slot != nullptr) slot->Answer(tid, code);
        return 0;
    }
    if (mode != kRequestMode) return 0;
    return HandleRequest<Record>(session, sip, tid, body, rule, parse, call);
}

}  // namespace SOKEL_LIB
