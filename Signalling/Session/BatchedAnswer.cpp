/*
 * Sends the parts of an answer one at a time through the session while the hold is kept, and folds
 * their outcomes into a count and two flags that Result turns into one code.
 */
#include "Signalling/Session/BatchedAnswer.h"

#include "Platform/Win/DebugOutput.h"

namespace SOKEL_LIB {
namespace {

void Write(const char* text) {
    if (text != nullptr) OutputDebugStringA(text);
}

}  // namespace

BatchedAnswer::BatchedAnswer(NetSessionImpl& session, AnswerSlot& slot, std::optional<int> sn)
    : session_(session), hold_(slot), sn_(sn) {}

Exchange BatchedAnswer::Send(const BodyBuilder& build, const Texts& texts) {
    ExchangeSpec spec;
    spec.sn = sn_;
    Exchange x = session_.SendAndWait(hold_, build, spec);
    switch (x.outcome) {
        case Exchange::Outcome::kAnswered:
            ++sent_;
            break;
        case Exchange::Outcome::kRefused:
            ++sent_;
            failed_ = true;
            Write(texts.refused);
            break;
        case Exchange::Outcome::kNoAnswer:
            ++sent_;
            failed_ = true;
            Write(texts.noAnswer);
            break;
        // Not added to sent_: one answered, one refused and one unsendable MESSAGE give Sent() 2.
        case Exchange::Outcome::kSendFailed:
            sendFailed_ = true;
            Write(texts.sendFailed);
            break;
        case Exchange::Outcome::kStopping:
            break;
        default:  // not made: no SIP session, not Online, no body
            failed_ = true;
            break;
    }
    return x;
}

long BatchedAnswer::Result() const {
    // Tested first, so a send failure outranks a refusal or a missing answer, whichever came
    // earlier.
    if (sendFailed_) return kErrSendFailed;
    return failed_ ? kErrNotDone : 0;
}

}  // namespace SOKEL_LIB
