/*
 * Prints a SipAnswer as text for test messages and finds the first ANSWER recorded for a
 * transaction, where refuse 0 counts as 200 and any other value as a failure.
 */
#include "Signalling/Session/tests/SipAnswer.h"

namespace kvsokeltest {

std::ostream& operator<<(std::ostream& out, SipAnswer answer) {
    return out << (answer == SipAnswer::k200       ? "200"
                   : answer == SipAnswer::kFailure ? "failure"
                                                   : "none");
}

SipAnswer AnswerTo(const FakeSipSession& sip, long tid) {
    for (const FakeRequest& r : sip.RequestsOf("ANSWER")) {
        if (r.target == tid) return r.refuse == 0 ? SipAnswer::k200 : SipAnswer::kFailure;
    }
    return SipAnswer::kNone;
}

}  // namespace kvsokeltest
