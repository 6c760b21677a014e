#pragma once
// How the library answered a peer's MESSAGE on the scripted session.
#include <ostream>

#include "Signalling/Session/tests/FakeSipSession.h"

namespace kvsokeltest {

enum class SipAnswer { k200, kFailure, kNone };

std::ostream& operator<<(std::ostream& out, SipAnswer answer);

// The answer (ANSWER request) the library gave to the transaction tid; kNone without one.
SipAnswer AnswerTo(const FakeSipSession& sip, long tid);

}  // namespace kvsokeltest
