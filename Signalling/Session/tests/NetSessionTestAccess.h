#pragma once
// What tests of the session reach inside it: its answer slots and tables.
#include "Signalling/Session/NetSessionImpl.h"

namespace SOKEL_LIB {

class NetSessionTestAccess {
public:
    static AnswerSlot& DepartmentSlot(NetSessionImpl& s) { return s.departmentSlot_; }
    static AnswerSlot& PrivilegeSlot(NetSessionImpl& s) { return s.privilegeSlot_; }
    static AnswerSlot& KeepaliveSlot(NetSessionImpl& s) { return s.keepaliveSlot_; }
    static PendingAnswers& Pending(NetSessionImpl& s) { return s.pendingAnswers_; }
};

}  // namespace SOKEL_LIB
