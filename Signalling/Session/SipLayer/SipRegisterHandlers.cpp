/*
 * Carries out digest registration in both directions, on the listen thread. A peer's REGISTER
 * without credentials gets a 401 with a new nonce; the next one, answering that nonce, becomes a
 * login or, with an expiry of 0, a logout, and is passed to the notifier. The digest response is
 * not computed here: the notifier receives it, and a login's session stays pending until accepted.
 * An answer to our own REGISTER is matched to its session by registration id; a first 401 is met
 * with the session's password, other answers are reported to the notifier.
 */
#include "Signalling/Session/SipLayer/SipRegisterHandlers.h"

#include <osipparser2/osip_port.h>

#include <sstream>

#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/SipLayer/DigestAuth.h"
#include "Signalling/Session/SipLayer/INotifier.h"
#include "Signalling/Session/SipLayer/SipContext.h"
#include "Signalling/Session/SipLayer/SipLayerLog.h"
#include "Signalling/Session/SipLayer/SipMessageReaders.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"
#include "Signalling/Session/SipLayer/SipTextHelpers.h"

namespace {

// What a peer's REGISTER says about the peer and about us.
struct RegisterView {
    std::string requestHost;  // how the peer addresses us
    int requestPort = kDefaultSipPort;
    std::string fromUser;
    std::string fromHost;
    // viaHost and source differ when something between the peer and us rewrites addresses; Login
    // stores both and derives the NAT flag from them.
    std::string viaHost;  // where the peer says it is
    int viaPort = kDefaultSipPort;
    SipAddress source;  // where its packets come from

    // The four addresses of the login, logout and repeated login logs.
    std::string Where() const {
        // Starts in the middle of a pair: callers write "RemoteIP:" in front of it.
        std::ostringstream text;
        text << viaHost << ",RemotePort:" << viaPort << ",RemoteNatIP:" << source.ip
             << ",RemoteNatPort:" << source.port;
        return text.str();
    }
};

// Parts the request lacks keep their defaults, empty text or kDefaultSipPort, so that callers need
// no null checks of their own.
RegisterView ReadRegister(const osip_message_t* request) {
    RegisterView view;
    if (const osip_uri_t* uri = request->req_uri) {
        view.requestHost = uri->host != nullptr ? uri->host : "";
        if (uri->port != nullptr) view.requestPort = TextToInt(uri->port);
    }
    if (request->from != nullptr && request->from->url != nullptr) {
        view.fromUser = FromUser(request);
        view.fromHost = request->from->url->host != nullptr ? request->from->url->host : "";
    }
    osip_via_t* via = nullptr;
    // Position 0 is the topmost Via, written by the last hop that sent the request. osip returns
    // the position it found, so 0 is a success and a negative value means there is none.
    if (osip_message_get_via(request, 0, &via) >= 0 && via != nullptr) {
        view.viaHost = via->host != nullptr ? via->host : "";
        if (via->port != nullptr) view.viaPort = TextToInt(via->port);
    }
    view.source = SourceAddress(request);
    return view;
}

void FailRegister(SipServiceImpl& server, int transactionId) {
    SipLayerLog::Write(SipLayerLog::kError, "注册失败");
    server.Context().Refuse(transactionId);
}

// 401 with "Digest  realm=\"<name>\", nonce=\"<nonce>\"": the record is added as it is, so
// that the double blank after the scheme reaches the wire. A fresh nonce for this peer.
bool SendChallenge(SipServiceImpl& server, int transactionId, const SipAddress& peer) {
    std::string name = server.GetServerName();
    // The name becomes the realm. Without one, false makes Challenge refuse the REGISTER instead.
    if (name.empty()) return false;
    // Tied to the peer's address key. RegisterRequestHandle hands the same key to Take, so both
    // places must derive it alike.
    std::string nonce = server.Nonces().Issue(peer.Key());
    SipContext::Lock lock(server.Context());
    if (lock.Get() == nullptr) return false;
    osip_message_t* answer = nullptr;
    // From here the answer is ours to free on each failure, until the send hands it to the stack.
    if (eXosip_message_build_answer(lock.Get(), transactionId, 401, &answer) != 0) return false;
    osip_www_authenticate_t* challenge = nullptr;
    if (osip_www_authenticate_init(&challenge) != 0) {
        osip_message_free(answer);
        return false;
    }
    osip_www_authenticate_set_auth_type(challenge, osip_strdup("Digest "));
    // The quotes are part of the value, since osip writes realm and nonce out as they are. The
    // setters take over the osip_strdup copies.
    osip_www_authenticate_set_realm(challenge, osip_strdup(("\"" + name + "\"").c_str()));
    osip_www_authenticate_set_nonce(challenge, osip_strdup(("\"" + nonce + "\"").c_str()));
    // Once in the list the challenge belongs to the answer; when adding fails it does not, hence
    // the two separate frees.
    if (osip_list_add(&answer->www_authenticates, challenge, -1) < 0) {
        osip_www_authenticate_free(challenge);
        osip_message_free(answer);
        return false;
    }
    return eXosip_message_send_answer(lock.Get(), transactionId, 401, answer) == 0;
}

// SendChallenge has returned, and so released its context lock, before the refusal goes out.
void Challenge(SipServiceImpl& server, int transactionId, const SipAddress& peer) {
    if (!SendChallenge(server, transactionId, peer)) FailRegister(server, transactionId);
}

struct Credentials {
    std::string user;  // without quotes
    std::string response;
    std::string uri;  // as received, quotes included
    std::string nonce;
    // 0 asks for a logout, any other value for a login.
    int expires = 0;
};

// The session is looked up by the packet's source address, not by the Via, and its user must match
// the one in From. On success no answer is sent here: the notifier gets the transaction id
// together with an expiry of 0, which marks a logout.
void Logout(eXosip_event_t* event, SipServiceImpl& server, INotifier& notifier,
            const RegisterView& peer, const Credentials& c) {
    std::shared_ptr<SipSessionImpl> session =
        server.ListedSession(peer.source.ip, peer.source.port);
    if (!session || session->GetRemoteUser() != peer.fromUser) {
        SipLayerLog::Write(SipLayerLog::kError, "注销失败,找不到SIP会话,RemoteIP:" + peer.Where());
        server.Context().Refuse(event->tid);
        return;
    }
    // The logout must come from whoever logged in: the credentials of the accepted login.
    if (!session->VerifyLogout(c.nonce, c.uri, c.response)) {
        FailRegister(server, event->tid);
        return;
    }
    SipLayerLog::Write(SipLayerLog::kInfo, "注销,RemoteIP:" + peer.Where());
    // Reached only when VerifyLogout agreed, so a refused logout does not overwrite the session's
    // stored digest data.
    session->SetDigestUri(c.uri);
    session->SetLoginUser(c.user);
    session->SetDigestAnswer(c.nonce, c.response);
    // The two text pointers lead into c, which ends with RegisterRequestHandle; a notifier that
    // needs them later has to copy them.
    notifier.onRegister(session.get(), event->tid, 0, 0, c.user.c_str(), c.response.c_str(), 0, 0);
}

// A new session, unlisted until the notifier's side has checked the credentials and
// answered 200; only then does it replace a session of the same address.
void Login(eXosip_event_t* event, SipServiceImpl& server, INotifier& notifier,
           const RegisterView& peer, const Credentials& c) {
    // A repeated login is only logged. The older session stays listed, because the new login may
    // still be refused; AcceptLogin is what marks it replaced.
    if (server.ListedSession(peer.source.ip, peer.source.port)) {
        SipLayerLog::Write(SipLayerLog::kWarn, "重复登录,RemoteIP:" + peer.Where());
    }
    SipLayerLog::Write(SipLayerLog::kInfo, "登录,RemoteIP:" + peer.Where());
    // Holds what is needed once the event is gone, as EventThread frees it right after the handler
    // returns. The contact is the address by which the peer reached us.
    SipSessionImpl::PendingLogin login;
    login.transactionId = event->tid;
    login.expires = c.expires;
    login.user = c.user;
    login.response = c.response;
    login.contactHost = peer.requestHost;
    login.contactPort = peer.requestPort;
    std::shared_ptr<SipSessionImpl> session = server.CreateLoginSession(login);
    if (!session) {
        FailRegister(server, event->tid);
        return;
    }
    // Filled in before the notifier is told, since accepting the login makes AcceptLogin compare
    // the NAT address set here with those of the listed sessions.
    session->SetRemoteDomain(peer.fromHost);
    session->SetLocalUser(server.GetServerName());
    session->SetLocalIP(peer.requestHost);
    session->SetLocalPort(peer.requestPort);
    session->SetRemoteUser(peer.fromUser);
    session->SetRemoteIP(peer.viaHost);
    session->SetRemotePort(peer.viaPort);
    session->SetRemoteNatIP(peer.source.ip);
    session->SetRemoteNatPort(peer.source.port);
    // All three conditions must hold. Two different addresses outside our subnet give true; if
    // just one of them lies inside it, the result is false.
    session->SetBehindNat(peer.source.ip != peer.viaHost && !server.IsSameSubnet(peer.source.ip) &&
                          !server.IsSameSubnet(peer.viaHost));
    session->SetDigestUri(c.uri);
    session->SetLoginUser(c.user);
    session->SetDigestAnswer(c.nonce, c.response);
    // The third argument is 0 for a peer's REGISTER; RegisterReposneHandle passes 1 for an answer
    // to ours.
    notifier.onRegister(session.get(), event->tid, 0, c.expires, c.user.c_str(), c.response.c_str(),
                        0, 0);
}

// Our REGISTER was challenged: the credentials to the stack and the REGISTER again.
void AnswerChallenge(eXosip_event_t* event, SipServiceImpl& server, SipSessionImpl& session) {
    std::string user = session.GetLoginUser();
    std::string password = session.GetPassword();
    if (password.empty()) password = server.DefaultRegisterPassword();
    // Declared outside the block so that the outcome can be logged after the context lock is
    // released.
    int built = 0;
    int sent = 0;
    {
        SipContext::Lock lock(server.Context());
        eXosip_t* context = lock.Get();
        // Drops credentials left from earlier challenges. The stack keeps them for the whole
        // context, not per session, so clearing, adding and sending stay under one lock.
        if (context == nullptr || eXosip_clear_authentication_info(context) != 0) return;
        osip_www_authenticate_t* challenge = nullptr;
        if (osip_message_get_www_authenticate(event->response, 0, &challenge) != 0 ||
            challenge == nullptr) {
            return;
        }
        std::string realm = challenge->realm != nullptr ? challenge->realm : "";
        // Our own challenges carry the server's name as realm, and the peer's realm is likewise
        // taken as its user name. The session gets it without quotes, the stack as received.
        session.SetRemoteUser(RealmWithoutQuotes(realm));
        // The user serves as both user name and authentication id. The null is the place of a
        // precomputed hash; the plain password is given instead.
        if (eXosip_add_authentication_info(context, user.c_str(), user.c_str(), password.c_str(),
                                           nullptr, realm.c_str()) != 0) {
            return;
        }
        // The retry repeats the expiry of the challenged REGISTER, so that a logout, with 0,
        // remains a logout.
        std::string expires = HeaderValue(event->request, "expires");
        if (expires.empty()) return;
        osip_message_t* reg = nullptr;
        built =
            eXosip_register_build_register(context, event->rid, TextToInt(expires.c_str()), &reg);
        // sent keeps its 0 when building failed, which is why the log text below is chosen by
        // built.
        if (built == 0) sent = eXosip_register_send_register(context, event->rid, reg);
    }
    if (built == 0 && sent >= 0) return;
    std::ostringstream text;
    text << (built != 0 ? "生成第二次Register消息失败,LocalIP"
                        : "发送第二次Register消息失败,LocalIP")
         << session.GetLocalIP() << ",LocalPort:" << session.GetLocalPort()
         << ",RemoteIP:" << session.GetRemoteIP() << ",RemotePort:" << session.GetRemotePort()
         << ",RemoteNatIP:" << session.GetRemoteNatIP()
         << ",RemoteNatPort:" << session.GetRemoteNatPort();
    SipLayerLog::Write(SipLayerLog::kError, text.str());
}

}  // namespace

void RegisterRequestHandle(eXosip_event_t* event, SipServiceImpl& server) {
    OutputDebugStringA("\r\nSipLayer--->注册请求.\r\n");
    const osip_message_t* request = event->request;
    if (request == nullptr) return;
    RegisterView peer = ReadRegister(request);
    osip_authorization_t* auth = nullptr;
    if (osip_message_get_authorization(request, 0, &auth) != 0 || auth == nullptr) {
        Challenge(server, event->tid, peer.source);
        return;
    }
    OutputDebugStringA("\r\nSipLayer--->进入第二流程注册.\r\n");
    std::string expires = HeaderValue(request, "expires");
    // Read once, because SetNotifier may change it from another thread: the pointer checked must
    // be the pointer used.
    INotifier* notifier = server.GetNotifier();
    // Incomplete credentials are refused rather than challenged again. The length of the uri
    // includes its quotes.
    if (auth->username == nullptr || auth->response == nullptr || auth->uri == nullptr ||
        expires.empty() || notifier == nullptr ||
        std::string(auth->uri).size() > kMaxDigestUriLength) {
        FailRegister(server, event->tid);
        return;
    }
    Credentials c;
    c.user = WithoutQuotes(auth->username);
    c.response = WithoutQuotes(auth->response);
    c.uri = auth->uri;
    c.nonce = WithoutQuotes(auth->nonce != nullptr ? auth->nonce : "");
    c.expires = TextToInt(expires.c_str());
    // Only an answer to the challenge we gave this very address counts, and only once: a
    // stale, foreign or repeated nonce is challenged anew.
    std::string realm = WithoutQuotes(auth->realm != nullptr ? auth->realm : "");
    // The realm comes first: when it is wrong, Take is not called and the nonce is not used up. A
    // missing realm or nonce arrives here as empty text.
    if (realm != server.GetServerName() || !server.Nonces().Take(peer.source.Key(), c.nonce)) {
        Challenge(server, event->tid, peer.source);
        return;
    }
    // Both branches have spent their nonce, so a logout cannot reuse that of its login and needs a
    // new challenge. An expiry of 3600, for example, goes to Login.
    if (c.expires == 0) {
        Logout(event, server, *notifier, peer, c);
    } else {
        Login(event, server, *notifier, peer, c);
    }
}

void RegisterReposneHandle(eXosip_event_t* event, SipServiceImpl& server, int status) {
    const osip_message_t* request = event->request;
    if (request == nullptr || request->req_uri == nullptr) return;
    // Found by its registration: the platform may hold several of our sessions.
    std::shared_ptr<SipSessionImpl> session = server.SessionByRegistration(event->rid);
    if (!session) {
        const osip_uri_t* uri = request->req_uri;
        std::string text = "RegisterReposneHandle找不到SIP会话,RemoteNatIP:";
        text += uri->host != nullptr ? uri->host : "";
        text += ",RemoteNatPort:";
        text += uri->port != nullptr ? uri->port : "";
        SipLayerLog::Write(SipLayerLog::kError, text);
        return;
    }
    // One credentialed retry per REGISTER: a second challenge is a refusal.
    if (status == 401 && event->response != nullptr && session->TakeRegisterRetry(event->rid)) {
        // The notifier hears nothing yet. The answer to the second REGISTER comes back through
        // this function, finds the retry used up and is reported below, even if it is another 401.
        AnswerChallenge(event, server, *session);
        return;
    }
    INotifier* notifier = server.GetNotifier();
    if (notifier == nullptr) return;
    SipBodyText body(event->response);
    // Without an answer (the peer's host refused the request) the login has no code to end
    // with but its own for silence.
    int result = status == 200             ? 0
                 : event->response == nullptr ? kSipNoAnswer
                                              : FailureAnswerResult(body);
    // Here the id is the registration's, not a transaction's, and there are no credentials to
    // pass. A 200 gives result 0, a 403 what FailureAnswerResult makes of its body, silence
    // kSipNoAnswer.
    notifier->onRegister(session.get(), event->rid, 1, 0, nullptr, nullptr, result, 0);
}
