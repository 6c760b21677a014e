#include "Signalling/Session/SipLayer/SipCapabilityHandlers.h"

#include "Signalling/Session/SipLayer/SipContext.h"
#include "Signalling/Session/SipLayer/SipMessageReaders.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"

namespace {

constexpr int kOkStatus = 200;
constexpr int kBadEventStatus = 489;
constexpr int kNotImplementedStatus = 501;

// The session the request speaks for: one at its source address with the same user.
bool FromKnownSender(const osip_message_t* request, SipServiceImpl& server) {
    SipAddress source = SourceAddress(request);
    std::shared_ptr<SipSessionImpl> session = server.ListedSession(source.ip, source.port);
    return session && FromUser(request) == session->GetRemoteUser();
}

// The stack writes the Allow header of the 200 to OPTIONS and of the 501.
void AnswerKnownSender(eXosip_event_t* event, SipServiceImpl& server, int status) {
    if (!FromKnownSender(event->request, server)) {
        server.Context().Refuse(event->tid);
        return;
    }
    server.Context().Answer(event->tid, status);
}

}  // namespace

void OptionsRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    AnswerKnownSender(event, server, kOkStatus);
}

void SubscribeRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    AnswerKnownSender(event, server, kBadEventStatus);
}

void OtherRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    AnswerKnownSender(event, server, kNotImplementedStatus);
}
