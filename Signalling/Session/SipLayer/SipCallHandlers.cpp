/*
 * Passes the events of calls from the SIP stack to the server's notifier. An incoming INVITE is
 * tied to a session by its source address and From user, and its ids are then stored as a call
 * reference in the context. Later events find their session through that reference by call id, and
 * the final answer to an INVITE of ours updates it. The context is used under its lock for
 * references and for the 100 answer, and the notifier is called after those lock scopes have
 * ended.
 */
#include "Signalling/Session/SipLayer/SipCallHandlers.h"

#include <sstream>
#include <string>

#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/SipLayer/INotifier.h"
#include "Signalling/Session/SipLayer/SipContext.h"
#include "Signalling/Session/SipLayer/SipLayerLog.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipMessageReaders.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"

namespace {

// The session a call belongs to, named by the call's reference: requests inside a call were
// matched to its dialog by the stack, whatever address they come from. A transaction id
// given is kept in the reference as the one to answer.
std::shared_ptr<SipSessionImpl> CallSession(SipServiceImpl& server, int callId,
                                            const int* transactionToKeep = nullptr) {
    int sessionId = -1;
    {
        // The reference belongs to the context, so it is used only while the lock is held. Just
        // the session id leaves this block, and the session is looked up afterwards; it can be
        // null even though a reference was found.
        SipContext::Lock lock(server.Context());
        CallReference* reference = server.Context().FindReference(lock, callId);
        if (reference == nullptr) return nullptr;
        if (transactionToKeep != nullptr) reference->transactionId = *transactionToKeep;
        sessionId = reference->sessionId;
    }
    return server.SessionById(sessionId);
}

// Only 200 is success. Other 2xx codes, and the 0 that the INVITE handlers use for an event
// without a response, give kSipRefused.
int AnswerResult(int status) { return status == 200 ? 0 : kSipRefused; }

}  // namespace

void InviteRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    OutputDebugStringA("\r\nSipLayer--->Invite请求.\r\n");
    const osip_message_t* request = event->request;
    if (request == nullptr) return;
    SipAddress source = SourceAddress(request);
    SipBodyText body(request);
    std::string subjectId = InviteSubjectId(HeaderValue(request, "subject"));
    {
        // The 100 goes out before the session is looked up, so a caller that is refused below gets
        // it as well. If it cannot be built, handling simply goes on.
        SipContext::Lock lock(server.Context());
        osip_message_t* trying = nullptr;
        if (lock.Get() != nullptr &&
            eXosip_call_build_answer(lock.Get(), event->tid, 100, &trying) == 0) {
            eXosip_call_send_answer(lock.Get(), event->tid, 100, trying);
        }
    }
    // A new call has no reference yet, so CallSession cannot help and the sender's address has to
    // name the session.
    std::shared_ptr<SipSessionImpl> session = server.ListedSession(source.ip, source.port);
    if (!session) {
        std::ostringstream text;
        text << "InviteRequestHandle找不到SIP会话,RemoteNatIP:" << source.ip
             << ",RemoteNatPort:" << source.port;
        SipLayerLog::Write(SipLayerLog::kError, text.str());
        server.Context().RefuseInCall(event->tid);
        return;
    }
    // A matching address is not enough: the user in the From header must also be the session's
    // remote user, otherwise the call is refused and no reference is attached.
    if (FromUser(request) != session->GetRemoteUser()) {
        server.Context().RefuseInCall(event->tid);
        return;
    }
    {
        // Attached before the notifier runs, so that whatever it does with this call id, and the
        // later ACK or BYE, finds the reference.
        SipContext::Lock lock(server.Context());
        CallReference reference;
        reference.sessionId = static_cast<int>(session->GetSessionID());
        reference.callId = event->cid;
        reference.dialogId = event->did;
        reference.transactionId = event->tid;
        server.Context().AttachReference(lock, event->cid, reference);
    }
    INotifier* notifier = server.GetNotifier();
    if (notifier == nullptr) return;
    // The session goes out as a raw pointer that the local shared_ptr keeps alive during the call.
    // The first 0 marks a request from the peer; the handlers for answers to our INVITE pass 1
    // there.
    notifier->onInvite(session.get(), subjectId.c_str(), event->cid, 0, 0, body.Text(),
                       body.Length());
}

void InviteResponseHandle(eXosip_event_t* event, SipServiceImpl& server) {
    std::shared_ptr<SipSessionImpl> session = CallSession(server, event->cid);
    INotifier* notifier = server.GetNotifier();
    if (!session || notifier == nullptr) return;
    int status = event->response != nullptr ? event->response->status_code : 0;
    SipBodyText body(event->response);
    std::string subject = HeaderValue(event->request, "subject");
    bool abandoned = false;
    // Only a final answer updates the reference; with a status below 200 the stored ids stay as
    // they were.
    if (status >= 200) {
        SipContext::Lock lock(server.Context());
        if (CallReference* reference = server.Context().FindReference(lock, event->cid)) {
            // Has to be read before the next lines, because kDialogAbandoned is kept in dialogId
            // and the real dialog id then overwrites it.
            abandoned = reference->dialogId == kDialogAbandoned;
            reference->callId = event->cid;
            reference->dialogId = event->did;
            reference->transactionId = event->tid;
        }
    }
    // The abandoned mark outranks the status: a 200 for such a call is reported as
    // kSipAbandonedCallAnswered and not as 0.
    int result = abandoned ? kSipAbandonedCallAnswered : AnswerResult(status);
    notifier->onInvite(session.get(), subject.c_str(), event->cid, 1, result, body.Text(),
                       body.Length());
}

// Reports a failed INVITE of ours. The subject is passed as null here, unlike in
// InviteResponseHandle, and the call reference is left unchanged.
void InviteFailureHandle(eXosip_event_t* event, SipServiceImpl& server) {
    std::shared_ptr<SipSessionImpl> session = CallSession(server, event->cid);
    INotifier* notifier = server.GetNotifier();
    if (!session || notifier == nullptr) return;
    int status = event->response != nullptr ? event->response->status_code : 0;
    SipBodyText body(event->response);
    notifier->onInvite(session.get(), nullptr, event->cid, 1, AnswerResult(status), body.Text(),
                       body.Length());
}

void AckRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    OutputDebugStringA("\r\nSiplayer-->Ack.\r\n");
    // Only the ACK of a call answered with 200 is reported; after any other answer there is
    // nothing to announce.
    if (event->request == nullptr || event->response == nullptr ||
        event->response->status_code != 200) {
        return;
    }
    SipBodyText body(event->request);  // the INVITE's, not the ACK's
    std::shared_ptr<SipSessionImpl> session = CallSession(server, event->cid);
    INotifier* notifier = server.GetNotifier();
    if (!session || notifier == nullptr) return;
    notifier->onAck(session.get(), event->cid, 1, 0, body.Text(), body.Length());
}

void ByeRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    OutputDebugStringA("\r\nSiplayer-->Bye.\r\n");
    if (event->request == nullptr) return;
    if (event->response != nullptr && event->ack == nullptr) return;
    // The BYE is answered later through AnswerInvite, with the transaction kept here.
    std::shared_ptr<SipSessionImpl> session = CallSession(server, event->cid, &event->tid);
    if (!session) {
        server.Context().RefuseInCall(event->tid);
        return;
    }
    INotifier* notifier = server.GetNotifier();
    if (notifier == nullptr) return;
    notifier->onBye(session.get(), event->cid, 0, 0);
}

void CallMessageRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    const osip_message_t* request = event->request;
    bool info = IsRequestOf(request, "INFO");
    // Tested before the session lookup, so a request of another method is neither refused nor
    // reported here.
    if (!info && !IsRequestOf(request, "MESSAGE")) return;  // a BYE goes to ByeRequestHandle
    SipBodyText body(request);
    // No transaction is kept in the reference, unlike for a BYE. The notifier gets event->tid
    // instead, so the stored id stays in place.
    std::shared_ptr<SipSessionImpl> session = CallSession(server, event->cid);
    if (!session) {
        server.Context().RefuseInCall(event->tid);
        return;
    }
    INotifier* notifier = server.GetNotifier();
    if (notifier == nullptr) return;
    if (info) {
        notifier->onInfo(session.get(), event->cid, event->tid, 0, 0, body.Text(), body.Length());
    } else {
        notifier->onCallMessage(session.get(), event->cid, event->tid, 0, 0, body.Text(),
                                body.Length());
    }
}

void CallMessageResponseHandle(eXosip_event_t* event, SipServiceImpl& server) {
    const osip_message_t* request = event->request;
    const osip_message_t* response = event->response;
    if (request == nullptr || response == nullptr) return;
    // Our own request's CSeq tells which method was answered. Without one the method stays empty
    // and the event is dropped, as is an answer to any method not named below.
    std::string method =
        request->cseq != nullptr && request->cseq->method != nullptr ? request->cseq->method : "";
    std::shared_ptr<SipSessionImpl> session = CallSession(server, event->cid);
    INotifier* notifier = server.GetNotifier();
    if (!session || notifier == nullptr || method.empty()) return;
    int result = AnswerResult(response->status_code);
    if (method == "BYE") {
        notifier->onBye(session.get(), event->cid, 1, result);
    } else if (method == "INFO") {
        // For INFO the notifier gets the peer's answer body, whereas for MESSAGE it gets the body
        // we sent.
        SipBodyText answer(response);
        notifier->onInfo(session.get(), event->cid, event->tid, 1, result, answer.Text(),
                         answer.Length());
    } else if (method == "MESSAGE") {
        // Our own body: the notifier reads from it which command was answered.
        SipBodyText ours(request);
        notifier->onCallMessage(session.get(), event->cid, event->tid, 1, result, ours.Text(),
                                ours.Length());
    }
}
