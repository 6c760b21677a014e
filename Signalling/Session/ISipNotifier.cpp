/*
 * Resolves SIP events to the session object they belong to and hands them on. The lookup takes two
 * steps, server id and then session id, both read from the SipSession, and a handler that finds no
 * session returns -1. Call events go straight to the session, while messages first pass a login
 * check and are then routed by their XML body through MessageDispatcher.
 */
#include "Signalling/Session/ISipNotifier.h"

#include <string>

#include "Signalling/Session/MessageDispatcher.h"
#include "Signalling/Session/NetServerImpl.h"
#include "Signalling/Session/NetServerRegistry.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SipSession.h"
#include "Signalling/Session/SipLayer/SipTextHelpers.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

// A peer session that fell silent comes back with its next keepalive.
bool IsKeepalive(const char* body) {
    // The same root and CmdType pair that MessageDispatcher routes to OnNotifyKeepalive.
    std::string root;
    std::string cmdType;
    GetRootElementName(body, &root);
    GetChildText(body, "CmdType", &cmdType);
    return root == "Notify" && cmdType == "Keepalive";
}

}  // namespace

bool ISipNotifier::FindServer(SipSession* sip, std::shared_ptr<NetServerImpl>* server) {
    if (sip == nullptr) return false;
    long serverId = sip->GetServerID();
    // Negative ids are turned away before the registry is asked, which leaves *server untouched; a
    // lookup that finds nothing sets it to null instead.
    if (serverId < 0 || sip->GetSessionID() < 0) return false;
    *server = NetServerRegistry::Instance().Find(serverId);
    return *server != nullptr;
}

// The returned shared_ptr keeps the session alive while the caller works on it, even if its server
// drops it meanwhile.
std::shared_ptr<NetSessionImpl> ISipNotifier::FindSession(SipSession* sip) {
    std::shared_ptr<NetServerImpl> server;
    if (!FindServer(sip, &server)) return nullptr;
    return server->FindSession(sip->GetSessionID());
}

int ISipNotifier::onMessage(SipSession* sip, int tid, const char*, int mode, int code,
                            const char* body, int) {
    std::shared_ptr<NetSessionImpl> session = FindSession(sip);
    if (!session || body == nullptr) {
        // A peer's request nobody can take is refused rather than left to be resent.
        if (mode == 0) NetSessionImpl::AnswerFailure(sip, tid);
        return -1;
    }
    // A peer that registered with us is served only while it is logged in.
    if (mode == 0 && !session->IsInitiatedHere()) {
        // Only a keepalive revives a lost peer; another request from it goes on to the state check
        // below and is refused.
        if (IsKeepalive(body) && session->GetState() == kLost) {
            // Stamped first, or the check thread would find it silent again at once.
            session->SetLastKeepalive(SokelTime::Now());
            session->ChangeState(kLost, kOnline);
        }
        // The state is read again after the possible recovery, so the keepalive that brought the
        // peer back is itself dispatched. A refusal here returns 0, unlike the -1 for an unknown
        // session.
        if (session->GetState() != kOnline) {
            NetSessionImpl::AnswerFailure(sip, tid);
            return 0;
        }
    }
    return MessageDispatcher::Dispatch(*session, sip, tid, mode, code, body);
}

// Call events have no login check here: a session that can be found is enough, and the arguments
// reach it unchanged.
int ISipNotifier::onInvite(SipSession* sip, const char* subject, int call, int isAnswer, int result,
                           const char* body, int length) {
    std::shared_ptr<NetSessionImpl> session = FindSession(sip);
    if (!session) return -1;
    return session->OnInviteEvent(sip, subject, call, isAnswer, result, body, length);
}

int ISipNotifier::onAck(SipSession* sip, int call, int isAnswer, int result, const char* body,
                        int length) {
    std::shared_ptr<NetSessionImpl> session = FindSession(sip);
    if (!session) return -1;
    return session->OnAckEvent(sip, call, isAnswer, result, body, length);
}

int ISipNotifier::onInfo(SipSession* sip, int call, int transaction, int isAnswer, int status,
                         const char* body, int length) {
    std::shared_ptr<NetSessionImpl> session = FindSession(sip);
    if (!session) return -1;
    return session->OnInfoEvent(sip, call, transaction, isAnswer, status, body, length);
}

int ISipNotifier::onCallMessage(SipSession* sip, int call, int transaction, int isAnswer,
                                int status, const char* body, int length) {
    std::shared_ptr<NetSessionImpl> session = FindSession(sip);
    if (!session) return -1;
    return session->OnCallMessageEvent(sip, call, transaction, isAnswer, status, body, length);
}

int ISipNotifier::onBye(SipSession* sip, int call, int isAnswer, int status) {
    std::shared_ptr<NetSessionImpl> session = FindSession(sip);
    if (!session) return -1;
    return session->OnByeEvent(sip, call, isAnswer, status);
}

}  // namespace SOKEL_LIB
