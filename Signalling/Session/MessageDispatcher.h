#pragma once
// The routing of every MANSCDP body that reaches a session outside a call: by the root
// element's name and the CmdType text, found by plain text search as the platform's bodies
// are written, to exactly one handler (two for a "Control" body that holds both selectors).
#include <string>
#include <vector>

#include "Signalling/Session/NetSessionImpl.h"

namespace SOKEL_LIB {

struct MessageRoute {
    const char* root;         // "Query", "Response", "Control", "Notify", "Upload", "Subscribe"
    const char* selector;     // the CmdType text; for "Control" the text the body must hold
    const char* handlerName;  // the handler's name, as logs and tests see it
    MessageHandler handler;
};

class MessageDispatcher {
public:
    // The handlers a body goes to, in call order; empty when no table row matches. rootFound
    // tells whether the body has a root name at all.
    static std::vector<const MessageRoute*> Select(const char* body, bool* rootFound);
    // Calls them: 0 when a root name was read, -1 when none. A peer's request (mode 0) that
    // no handler takes gets the failure answer.
    static int Dispatch(NetSessionImpl& session, SipSession* sip, int tid, int mode, int code,
                        const char* body);
    // Every row of the routing tables, in table order.
    static const std::vector<MessageRoute>& Routes();
};

}  // namespace SOKEL_LIB
