// The REGISTER events of a signalling server: the answer to our own login, and the login,
// repeated login and logout of a peer that registers with us.
#include <osipparser2/osip_port.h>

#include <memory>
#include <string>

#include "Signalling/Session/SipLayer/DigestAuth.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/ISipNotifier.h"
#include "Signalling/Session/NetServerImpl.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/PeerId.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipSession.h"
#include "Signalling/Session/SokelLog.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

// The type code table starts at kind 6, so kinds 0 to 5 come only from the "kind:identifier" form.
constexpr int kMaxKindForIdentifierOnly = 5;

// The digest response the peer's REGISTER must carry for the password we expect of it.
bool DigestMatches(SipSession* sip, const std::string& password, const char* response) {
    // The returned text belongs to the caller and must go back through osip_free, so a missing
    // response is treated as a mismatch below instead of returning early.
    char* expected = sip->CheckAuthorization(password.c_str());
    if (expected == nullptr) return false;
    bool same = response != nullptr && SameDigest(expected, response);
    osip_free(expected);
    return same;
}

// The From user of the peer's REGISTER speaks for the identifier it logs in with.
bool FromMatchesPeer(SipSession* sip, const std::string& peerId) {
    // For the peer "3:1234,x" a From user of either "3:1234,x" or "1234" is accepted.
    std::string from = sip->GetRemoteUser();
    return from == peerId || from == PeerIdentifier(peerId);
}

}  // namespace

// Sorts a REGISTER event into one of four cases, and the order of the tests matters because the
// cases share argument values.
int ISipNotifier::onRegister(SipSession* sip, int id, int isAnswer, int expires, const char* user,
                             const char* response, int result, int) {
    std::shared_ptr<NetServerImpl> server;
    if (!FindServer(sip, &server)) return -1;
    // Must come before the test of expires: the answer to our own REGISTER also carries expires 0
    // and would otherwise be handled as a peer's logout.
    if (isAnswer == 1) {
        if (std::shared_ptr<NetSessionImpl> session = server->FindSession(sip->GetSessionID())) {
            session->SetLoginAnswer(id, result);
        }
        return -1;
    }
    if (expires == 0) return PeerLogout(*server, sip, id);
    // Tells the application about the session that was replaced. No SIP answer is sent here, and
    // PeerLogin is not entered.
    if (result == kSipRepeatedLogin) {
        std::shared_ptr<NetSessionImpl> session = server->FindSession(sip->GetSessionID());
        INetNotifier* notifier = server->GetNotifier();
        if (session && notifier != nullptr) {
            notifier->onException(session.get(), kExceptionRepeatedLogin);
        }
        return 0;
    }
    return PeerLogin(*server, sip, id, user, response);
}

// The answer goes out first, so the peer gets it even when no session or notifier is found. The
// state changes only when onLogout returns 0, which lets the application keep the session as it
// is.
int ISipNotifier::PeerLogout(NetServerImpl& server, SipSession* sip, int id) {
    // The SIP layer checked that the logout answers with the credentials of the login.
    sip->AnswerMessage(id, 0, nullptr, 0);
    std::shared_ptr<NetSessionImpl> session = server.FindSession(sip->GetSessionID());
    INetNotifier* notifier = server.GetNotifier();
    if (!session || notifier == nullptr) return -1;
    if (notifier->onLogout(session.get(), id) == 0) session->SetState(kPeerLoggedOut);
    return -1;
}

int ISipNotifier::PeerLogin(NetServerImpl& server, SipSession* sip, int id, const char* user,
                            const char* response) {
    INetNotifier* notifier = server.GetNotifier();
    std::string peerId = user != nullptr ? user : "";
    int kind = ClassifyPeerID(peerId);
    std::string password;
    // The terms are evaluated left to right: a missing notifier, an unknown kind or a foreign From
    // user refuses the login before any password is looked up or digest computed.
    bool verified =
        notifier != nullptr && kind != kUnknownPeerKind && FromMatchesPeer(sip, peerId) &&
        server.ExpectedPeerPassword(peerId, &password) && DigestMatches(sip, password, response);
    if (!verified) {
        sip->AnswerMessage(id, 1, nullptr, 0);
        DebugText("\r\nSokel--->拒绝注册:%s.\r\n", peerId.c_str());
        return -1;
    }
    long sessionId = sip->GetSessionID();
    // A REGISTER for an existing session creates nothing and does not call onLogin again. Only a
    // session in kLost that was answered successfully has its keepalive time renewed here and goes
    // back to kOnline.
    if (std::shared_ptr<NetSessionImpl> known = server.FindSession(sessionId)) {
        // A refreshing REGISTER: a silent peer is back.
        if (sip->AnswerMessage(id, 0, nullptr, 0) == 0 && known->GetState() == kLost) {
            known->SetLastKeepalive(SokelTime::Now());
            known->ChangeState(kLost, kOnline);
        }
        return 0;
    }
    std::shared_ptr<NetSessionImpl> session =
        NetSessionImpl::Create(server.GetServerID(), sessionId);
    session->SetNotifier(notifier);
    session->SetInitiatedHere(false);
    session->SetLastKeepalive(SokelTime::Now());
    // The session joins the server's table only after the acceptance was sent. If sending fails,
    // the new session's threads are stopped and no entry is left behind.
    if (sip->AnswerMessage(id, 0, nullptr, 0) != 0) {
        session->StopThreadGroup();
        return -1;
    }
    // Table entry and online state both come before onLogin, so the callback can already find and
    // use the session.
    server.AddSession(sessionId, session);
    DebugText("\r\nSokel--->创建回话:%ld.\r\n", sessionId);
    session->SetState(kOnline);
    // Kind 3 with "3:1234,x" is shown as "1234", while kind 11 keeps its whole text.
    std::string shown =
        kind >= 0 && kind <= kMaxKindForIdentifierOnly ? PeerIdentifier(peerId) : peerId;
    notifier->onLogin(session.get(), id, kind, shown.c_str(), response);
    return 0;
}

}  // namespace SOKEL_LIB
