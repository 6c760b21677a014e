#include "Signalling/Session/SipLayer/SipMessageHandlers.h"

#include <sstream>

#include "Signalling/Session/SipLayer/INotifier.h"
#include "Signalling/Session/SipLayer/SipContext.h"
#include "Signalling/Session/SipLayer/SipLayerLog.h"
#include "Signalling/Session/SipLayer/SipMessageReaders.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"

namespace {

const char* KindOf(const osip_message_t* request) {
    for (const char* method : {"NOTIFY", "DO", "MESSAGE"}) {
        if (IsRequestOf(request, method)) return method;
    }
    return nullptr;
}

}  // namespace

void MessageRequestHandle(const char* method, eXosip_event_t* event, SipServiceImpl& server) {
    SipAddress source = SourceAddress(event->request);
    SipBodyText body(event->request);
    std::shared_ptr<SipSessionImpl> session = server.ListedSession(source.ip, source.port);
    if (!session) {
        std::ostringstream text;
        text << "MessageRequestHandle找不到SIP会话,RemoteNatIP:" << source.ip
             << ",RemoteNatPort:" << source.port;
        SipLayerLog::Write(SipLayerLog::kError, text.str());
        server.Context().Refuse(event->tid);
        return;
    }
    // Another user at the peer's address speaks for nobody we know.
    if (FromUser(event->request) != session->GetRemoteUser()) {
        server.Context().Refuse(event->tid);
        return;
    }
    INotifier* notifier = server.GetNotifier();
    if (notifier == nullptr) return;
    notifier->onMessage(session.get(), event->tid, method, 0, 0, body.Text(), body.Length());
}

void MessageResponseHandle(eXosip_event_t* event, SipServiceImpl& server) {
    const osip_message_t* response = event->response;
    const osip_message_t* request = event->request;
    if (response == nullptr || request == nullptr) return;
    SipAddress destination = ToAddress(response->to != nullptr ? response : request);
    SipBodyText answerBody(response);
    SipBodyText requestBody(request);
    // Without a body of its own the answer is reported with our request's, from which the
    // notifier learns which command was answered.
    const SipBodyText& body = answerBody.Text() != nullptr ? answerBody : requestBody;
    const char* kind = KindOf(request);
    int status = response->status_code;

    std::shared_ptr<SipSessionImpl> session =
        server.ListedSession(destination.ip, destination.port);
    INotifier* notifier = server.GetNotifier();
    if (!session || notifier == nullptr || kind == nullptr) return;
    int result = status == 200 ? 0 : FailureAnswerResult(answerBody);
    notifier->onMessage(session.get(), event->tid, kind, 1, result, body.Text(), body.Length());
}
