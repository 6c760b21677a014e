/*
 * Carries out a session's SIP operations, in general by taking the context's lock, checking that
 * the stack is still there, then building, filling and sending one message. Addresses come from
 * fields_, copied out under fieldsLock_ beforehand. Calls are tied together by the reference that
 * Invite attaches to the call id: Ack, Bye, SendInfo and SendCallMessage get their dialog from it,
 * AnswerInvite its transaction. A peer's login runs in a fixed order: SetDigestUri and
 * SetDigestAnswer store what the peer sent, BeginLogin opens the login, CheckAuthorization
 * verifies it, AnswerMessage settles it and CompleteLogin lists the session.
 */
#include "Signalling/Session/SipLayer/SipSessionImpl.h"

#include <osipparser2/osip_port.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "Platform/SipStack/eXosip2.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/SipLayer/DigestAuth.h"
#include "Signalling/Session/SipLayer/SipContext.h"
#include "Signalling/Session/SipLayer/SipLayerLog.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"

namespace {

// The remote user of a client session until the platform's realm names it.
constexpr const char* kRegistrarUser = "SipServer";
constexpr const char* kManscdpType = "Application/MANSCDP+xml";

// Every non-zero refuse, negative ones included, gives the same refusal status.
int StatusFor(int refuse) { return refuse != 0 ? kSipRefuseStatus : 200; }

// The length only decides whether there is a body at all. SetBody measures the text with strlen,
// so a body must be zero-terminated, and a length of 5 with a text of 20 characters still sends
// 20.
bool HasBody(const char* body, int length) { return body != nullptr && length >= 1; }

int SetBody(osip_message_t* message, const char* body) {
    return osip_message_set_body(message, body, std::strlen(body));
}

// The digest uri as the peer's client used it: the stored one without its quotes.
std::string UsedUri(const std::string& storedUri) {
    // A quoted uri of 7 characters gives substr(1, 5), the 5 between the quotes. Texts of two
    // characters or fewer come back unchanged, so the subtraction can't wrap around.
    return storedUri.size() > 2 ? storedUri.substr(1, storedUri.size() - 2) : storedUri;
}

// Both the login check and the logout check compute the expected response here, so the two can't
// drift apart. The method is fixed to REGISTER, which means that a response made for another
// method doesn't match.
std::string RegisterResponse(const std::string& ha1, const std::string& nonce,
                             const std::string& storedUri) {
    // DigestCalcResponse works on HASHHEX buffers, so the HA1 text is copied into one; snprintf
    // bounds the copy and terminates it.
    HASHHEX key;
    std::snprintf(key, sizeof(key), "%s", ha1.c_str());
    HASHHEX response;
    DigestCalcResponse(key, nonce.c_str(), nullptr, nullptr, nullptr, 0, "REGISTER",
                       UsedUri(storedUri).c_str(), nullptr, response);
    return response;
}

}  // namespace

// The context is shared, so it outlives the server for as long as a session is held. The server is
// held weakly, so a session never keeps it alive and has to lock the pointer before each use.
SipSessionImpl::SipSessionImpl(long sessionId, std::shared_ptr<SipContext> context,
                               std::weak_ptr<SipServiceImpl> server)
    : sessionId_(sessionId), context_(std::move(context)), server_(std::move(server)) {}

SipSessionImpl::~SipSessionImpl() { OutputDebugStringA("\r\nSipLayer--->Sip会话话销毁.\r\n"); }

// Copies all fields in one locked step, so that an address and its port belong together, and lets
// go of fieldsLock_ before the caller takes the context's lock.
SipSessionImpl::Fields SipSessionImpl::Snapshot() const {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    return fields_;
}

std::string SipSessionImpl::LocalUri(const Fields& f) const {
    return "sip:" + f.localUser + "@" + f.localIp + ":" + std::to_string(f.localPort);
}

// Uses the NAT address and port rather than remoteIp and remotePort, as that is where requests to
// the peer must go. In a client session Register sets both pairs to the same values.
std::string SipSessionImpl::PeerUri(const Fields& f) const {
    return "sip:" + f.remoteUser + "@" + f.remoteNatIp + ":" + std::to_string(f.remoteNatPort);
}

// The text starts with the bare local address because the log messages it is appended to already
// end with the LocalIP label.
std::string SipSessionImpl::AddressFields() const {
    Fields f = Snapshot();
    std::ostringstream text;
    text << f.localIp << ",LocalPort:" << f.localPort << ";RemoteIP:" << f.remoteIp
         << ",RemotePort:" << f.remotePort << ";RemoteNatIP:" << f.remoteNatIp
         << ",RemoteNatPort:" << f.remoteNatPort;
    return text.str();
}

long SipSessionImpl::Register(const char* user, const char* serverIp, int serverPort,
                              const char* password, int expires, int) {
    // Checked before any field is touched, so a refused call leaves the session as it was. The
    // context is tested again under its lock below, since it can go in between.
    if (user == nullptr || serverIp == nullptr || password == nullptr || serverPort <= 0 ||
        context_->Raw() == nullptr) {
        return kSipRefused;
    }
    std::string localUser = user;
    // Only the first colon is dropped: "a:b:c" becomes "ab:c". The text as given is kept in
    // loginUser, because the digest is computed over that form.
    size_t colon = localUser.find(':');
    if (colon != std::string::npos) localUser.erase(colon, 1);
    Fields f;
    {
        // The addresses are written together and copied in the same locked step, so the URIs below
        // are built from exactly this call's values. They stay changed even when the stack then
        // fails to build the request.
        std::lock_guard<std::mutex> guard(fieldsLock_);
        fields_.localIp = context_->LocalIp();
        fields_.localPort = context_->Port();
        fields_.remoteIp = serverIp;
        fields_.remoteNatIp = serverIp;
        fields_.remotePort = serverPort;
        fields_.remoteNatPort = serverPort;
        fields_.localUser = localUser;
        fields_.remoteUser = kRegistrarUser;
        f = fields_;
    }
    std::string local = LocalUri(f);
    std::string registrar = std::string("sip:") + kRegistrarUser + "@" + f.remoteIp + ":" +
                            std::to_string(f.remotePort);

    SipContext::Lock lock(*context_);
    if (lock.Get() == nullptr) return kSipRefused;
    osip_message_t* reg = nullptr;
    int rid = eXosip_register_build_initial_register(lock.Get(), local.c_str(), registrar.c_str(),
                                                     local.c_str(), expires, &reg);
    if (rid < 0) return rid;
    {
        // The password, digest user and registration id are stored before the request goes out, so
        // they are in place when its answer arrives. This takes fieldsLock_ inside the context's
        // lock; the opposite nesting elsewhere could deadlock.
        std::lock_guard<std::mutex> guard(fieldsLock_);
        fields_.password = password;
        fields_.loginUser = user;
        fields_.registrationId = rid;
    }
    int sent = eXosip_register_send_register(lock.Get(), rid, reg);
    // A failed send gives the stack's code, but the registration id stays stored.
    return sent < 0 ? sent : rid;
}

// Sends a request outside any call. The result is carried out of the locked block so that a
// failure is logged only after the context's lock is released.
long SipSessionImpl::SendMessage(const char* method, const char* body, int) {
    if (method == nullptr || body == nullptr) return kSipRefused;
    Fields f = Snapshot();
    std::string to = PeerUri(f);
    std::string from = LocalUri(f);
    int result = 0;
    {
        SipContext::Lock lock(*context_);
        if (lock.Get() == nullptr) return kSipRefused;
        osip_message_t* message = nullptr;
        // The peer URI serves as both the To address and the route, which sends the request to the
        // NAT address.
        if (eXosip_message_build_request(lock.Get(), &message, method, to.c_str(), from.c_str(),
                                         to.c_str()) != 0) {
            result = kSipRefused;
        } else {
            // The content type is set only when the body was taken, so that no message announces a
            // body it lacks.
            if (SetBody(message, body) == 0) osip_message_set_content_type(message, kManscdpType);
            result = eXosip_message_send_request(lock.Get(), message);
            if (result >= 0) return result;
        }
    }
    std::ostringstream text;
    if (result == kSipRefused) {
        text << "生成Message消息失败,To:" << to << ",Rout:" << to << ".";
    } else {
        text << "发送Message消息失败,To:" << to << ",Rout:" << to << ",Ret:" << result;
    }
    SipLayerLog::Write(SipLayerLog::kError, text.str());
    return result;
}

// Decides and records the outcome of a login in one locked step. Acceptance needs both the
// caller's consent and an earlier match in CheckAuthorization. *login is filled only when *isLogin
// is true; for other transactions nothing changes.
bool SipSessionImpl::SettleLogin(long transactionId, int refuse, bool* isLogin,
                                 PendingLogin* login) {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    *isLogin = fields_.loginPending && fields_.login.transactionId == transactionId;
    if (!*isLogin) return false;
    *login = fields_.login;
    // An accepted login stays pending here. It ends in CompleteLogin, after the 200 has been sent,
    // so the session isn't listed before its peer was answered.
    bool accepted = refuse == 0 && fields_.loginVerified;
    // A refused login stays unlisted; its transaction is settled.
    if (!accepted) fields_.login.transactionId = 0;
    return accepted;
}

// Answers an ordinary message or a pending login. With refuse 0 and an unverified login the peer
// gets 421 and the caller -1; with refuse 1 the peer gets 421 too, but the caller gets the stack's
// result, since the refusal was its own wish.
long SipSessionImpl::AnswerMessage(long transactionId, int refuse, const char* body, int length) {
    bool isLogin = false;
    PendingLogin login;
    bool accepted = SettleLogin(transactionId, refuse, &isLogin, &login);
    // A login whose digest nobody verified is refused, whatever the caller says.
    int status = isLogin && !accepted ? kSipRefuseStatus : StatusFor(refuse);
    int result = 0;
    {
        SipContext::Lock lock(*context_);
        if (lock.Get() == nullptr) return kSipRefused;
        osip_message_t* answer = nullptr;
        int tid = static_cast<int>(transactionId);
        if (eXosip_message_build_answer(lock.Get(), tid, status, &answer) != 0) {
            return kSipRefused;
        }
        if (HasBody(body, length) && SetBody(answer, body) == 0) {
            osip_message_set_content_type(answer, "Application/text");
        }
        result = eXosip_message_send_answer(lock.Get(), tid, status, answer);
        // From here on the stack gives the contact host and port under which the peer reached us.
        // This is set on the whole context, not just this session, and only once the 200 was sent.
        if (accepted && result == 0) {
            eXosip_masquerade_contact(lock.Get(), login.contactHost.c_str(), login.contactPort);
        }
    }
    // Runs after the context's lock is released, so the server isn't called with it held.
    // shared_from_this requires that the session is owned by a shared_ptr. Without a server the
    // session completes the login by itself.
    if (accepted && result == 0) {
        if (std::shared_ptr<SipServiceImpl> server = server_.lock()) {
            server->AcceptLogin(shared_from_this(), login);
        } else {
            CompleteLogin();
        }
    }
    if (isLogin && !accepted && refuse == 0) return kSipRefused;
    return result;
}

// Starts a call towards the peer. The returned call id is the key for the later Ack, Bye, SendInfo
// and SendCallMessage.
long SipSessionImpl::Invite(const char* subject, const char* body, int, int) {
    if (body == nullptr) return kSipRefused;
    Fields f = Snapshot();
    std::string to = PeerUri(f);
    std::string from = LocalUri(f);
    SipContext::Lock lock(*context_);
    if (lock.Get() == nullptr) return kSipRefused;
    osip_message_t* invite = nullptr;
    if (eXosip_call_build_initial_invite(lock.Get(), &invite, to.c_str(), from.c_str(), to.c_str(),
                                         subject) != 0) {
        return kSipRefused;
    }
    SetBody(invite, body);
    osip_message_set_content_type(invite, "application/sdp");
    int callId = eXosip_call_send_initial_invite(lock.Get(), invite);
    // The reference is attached under the same lock as the send, so a look-up by another thread
    // can't find the call id without its reference.
    if (callId >= 0) {
        CallReference reference;
        reference.sessionId = static_cast<int>(sessionId_);
        context_->AttachReference(lock, callId, reference);
    }
    return callId;
}

// The look-up itself changes state: a call still at -1 is marked abandoned and stays at -2 for
// later look-ups until something else sets its dialog. The lock is released on return, so callers
// take it again and check the context anew.
long SipSessionImpl::GetDialogId(long callId) {
    SipContext::Lock lock(*context_);
    CallReference* reference = context_->FindReference(lock, static_cast<int>(callId));
    if (reference == nullptr) return kSipRefused;
    if (reference->dialogId == -1) reference->dialogId = kDialogAbandoned;
    return reference->dialogId;
}

long SipSessionImpl::Ack(long callId, const char* body, int length, int) {
    long dialogId = GetDialogId(callId);
    if (dialogId == kSipRefused) {
        SipLayerLog::Write(SipLayerLog::kError, "Get Log ID failed.");
        return kSipRefused;
    }
    int result = 0;
    // Kept apart from result, so that a failed build and a failed send are logged differently: the
    // first gives -1, the second the stack's own code.
    bool built = false;
    {
        SipContext::Lock lock(*context_);
        if (lock.Get() == nullptr) return kSipRefused;
        osip_message_t* ack = nullptr;
        int did = static_cast<int>(dialogId);
        built = eXosip_call_build_ack(lock.Get(), did, &ack) == 0;
        if (built) {
            if (HasBody(body, length)) SetBody(ack, body);
            osip_message_set_content_type(ack, "Application/sdp");
            result = eXosip_call_send_ack(lock.Get(), did, ack);
        }
    }
    if (!built) {
        SipLayerLog::Write(SipLayerLog::kError, "生成Ack消息失败,LocalIP：" + AddressFields());
        return kSipRefused;
    }
    if (result < 0) {
        SipLayerLog::Write(SipLayerLog::kError, "发送Ack消息失败,LocalIP：" + AddressFields());
    }
    return result;
}

long SipSessionImpl::Bye(long callId, int) {
    long dialogId = GetDialogId(callId);
    // Both special values go back to the caller as they are, so -1 (no reference) can be told from
    // -2 (no dialog yet).
    if (dialogId == kSipRefused || dialogId == kDialogAbandoned) return dialogId;
    SipContext::Lock lock(*context_);
    if (lock.Get() == nullptr) return kSipRefused;
    return eXosip_call_terminate(lock.Get(), static_cast<int>(callId), static_cast<int>(dialogId));
}

// The caller names the call, and the transaction to answer is taken from its reference. The
// reference pointer is used only while the context's lock is held. A build failure returns the
// stack's code, not -1.
long SipSessionImpl::AnswerInvite(long callId, int refuse, const char* body, int length) {
    int status = StatusFor(refuse);
    SipContext::Lock lock(*context_);
    CallReference* reference = context_->FindReference(lock, static_cast<int>(callId));
    if (reference == nullptr) return kSipRefused;
    osip_message_t* answer = nullptr;
    int r = eXosip_call_build_answer(lock.Get(), reference->transactionId, status, &answer);
    if (r != 0) return r;
    if (HasBody(body, length) && SetBody(answer, body) == 0) {
        osip_message_set_content_type(answer, "Application/sdp");
    }
    return eXosip_call_send_answer(lock.Get(), reference->transactionId, status, answer);
}

// Sends an INFO inside the call's dialog, with the body as MANSRTSP text. An empty body is allowed
// and leaves the content type unset.
long SipSessionImpl::SendInfo(long callId, const char* body, int length, int) {
    long dialogId = GetDialogId(callId);
    if (dialogId == kSipRefused) return kSipRefused;
    SipContext::Lock lock(*context_);
    if (lock.Get() == nullptr) return kSipRefused;
    int did = static_cast<int>(dialogId);
    osip_message_t* info = nullptr;
    if (eXosip_call_build_info(lock.Get(), did, &info) != 0) return kSipRefused;
    if (HasBody(body, length) && SetBody(info, body) == 0) {
        osip_message_set_content_type(info, "Application/MANSRTSP");
    }
    return eXosip_call_send_request(lock.Get(), did, info);
}

// Unlike SendMessage, this goes through the call's dialog, so no URI is built from the session's
// fields. The body is required and measured by strlen.
long SipSessionImpl::SendCallMessage(long callId, const char* body, int, int) {
    if (body == nullptr) return kSipRefused;
    long dialogId = GetDialogId(callId);
    if (dialogId == kSipRefused) return kSipRefused;
    SipContext::Lock lock(*context_);
    if (lock.Get() == nullptr) return kSipRefused;
    int did = static_cast<int>(dialogId);
    osip_message_t* message = nullptr;
    if (eXosip_call_build_request(lock.Get(), did, "MESSAGE", &message) != 0) return kSipRefused;
    if (SetBody(message, body) == 0) osip_message_set_content_type(message, kManscdpType);
    return eXosip_call_send_request(lock.Get(), did, message);
}

// The transaction id comes straight from the caller, so no call reference is needed. When the
// build fails, the send is still tried with a null answer and its result is returned.
long SipSessionImpl::AnswerCallRequest(long transactionId, int refuse, const char* body,
                                       int length) {
    int status = StatusFor(refuse);
    int tid = static_cast<int>(transactionId);
    SipContext::Lock lock(*context_);
    if (lock.Get() == nullptr) return kSipRefused;
    osip_message_t* answer = nullptr;
    bool built = eXosip_call_build_answer(lock.Get(), tid, status, &answer) == 0;
    if (built && HasBody(body, length) && SetBody(answer, body) == 0) {
        osip_message_set_content_type(answer, "Application/sdp");
    }
    return eXosip_call_send_answer(lock.Get(), tid, status, built ? answer : nullptr);
}

// Computes the response from the stored login user, the server's realm, the given password and the
// nonce and uri of the peer's last REGISTER. The text is returned on a mismatch too; the caller
// can compare it, while verification is recorded here.
char* SipSessionImpl::CheckAuthorization(const char* password) {
    if (password == nullptr || context_->Raw() == nullptr) return nullptr;
    const std::string& realm = context_->ServerName();
    Fields f = Snapshot();
    HASHHEX ha1;
    DigestCalcHA1("MD5", f.loginUser.c_str(), realm.c_str(), password, nullptr, nullptr, ha1);
    std::string expected = RegisterResponse(ha1, f.digestNonce, f.digestUri);
    // An empty nonce means that the peer has sent no credentials yet, so nothing can be verified.
    if (!f.digestNonce.empty() && SameDigest(expected, f.digestResponse)) {
        std::lock_guard<std::mutex> guard(fieldsLock_);
        // Without this flag AnswerMessage refuses the login, so the check has to come before the
        // answer. The HA1 is kept so that VerifyLogout can work without the password.
        if (fields_.loginPending) fields_.loginVerified = true;
        fields_.verifiedHa1 = ha1;
    }
    return osip_strdup(expected.c_str());
}

eXosip_t* SipSessionImpl::GetContext() { return context_->Raw(); }

long SipSessionImpl::GetServerID() const { return context_->ServerId(); }

// Each getter locks for one field only. Two calls in a row can straddle a change, so code that
// needs matching values should use Snapshot.
std::string SipSessionImpl::GetRemoteDomain() const { return Load(&Fields::remoteDomain); }
std::string SipSessionImpl::GetLocalUser() const { return Load(&Fields::localUser); }
std::string SipSessionImpl::GetLocalIP() const { return Load(&Fields::localIp); }
int SipSessionImpl::GetLocalPort() const { return Load(&Fields::localPort); }
std::string SipSessionImpl::GetRemoteUser() const { return Load(&Fields::remoteUser); }
std::string SipSessionImpl::GetRemoteIP() const { return Load(&Fields::remoteIp); }
int SipSessionImpl::GetRemotePort() const { return Load(&Fields::remotePort); }
bool SipSessionImpl::IsBehindNat() const { return Load(&Fields::behindNat); }
std::string SipSessionImpl::GetRemoteNatIP() const { return Load(&Fields::remoteNatIp); }
int SipSessionImpl::GetRemoteNatPort() const { return Load(&Fields::remoteNatPort); }
std::string SipSessionImpl::GetLoginUser() const { return Load(&Fields::loginUser); }
std::string SipSessionImpl::GetPassword() const { return Load(&Fields::password); }

// Store deduces its type from both the field and the value, so a setter's parameter must have
// exactly the field's type.
void SipSessionImpl::SetRemoteDomain(std::string value) {
    Store(&Fields::remoteDomain, std::move(value));
}
void SipSessionImpl::SetLocalUser(std::string value) {
    Store(&Fields::localUser, std::move(value));
}
void SipSessionImpl::SetLocalIP(std::string value) { Store(&Fields::localIp, std::move(value)); }
void SipSessionImpl::SetLocalPort(int value) { Store(&Fields::localPort, std::move(value)); }
void SipSessionImpl::SetRemoteUser(std::string value) {
    Store(&Fields::remoteUser, std::move(value));
}
void SipSessionImpl::SetRemoteIP(std::string value) { Store(&Fields::remoteIp, std::move(value)); }
void SipSessionImpl::SetRemotePort(int value) { Store(&Fields::remotePort, std::move(value)); }
void SipSessionImpl::SetBehindNat(bool value) { Store(&Fields::behindNat, std::move(value)); }
void SipSessionImpl::SetRemoteNatIP(std::string value) {
    Store(&Fields::remoteNatIp, std::move(value));
}
void SipSessionImpl::SetRemoteNatPort(int value) {
    Store(&Fields::remoteNatPort, std::move(value));
}
void SipSessionImpl::SetReplaced(bool value) { Store(&Fields::replaced, std::move(value)); }
void SipSessionImpl::SetLoginUser(std::string value) {
    Store(&Fields::loginUser, std::move(value));
}

// The limit counts the stored form with its quotes, so 99 characters leave 97 for the uri itself.
// A longer one leaves the previous uri in place.
bool SipSessionImpl::SetDigestUri(std::string value) {
    if (value.size() > kMaxDigestUriLength) return false;
    std::lock_guard<std::mutex> guard(fieldsLock_);
    fields_.digestUri = std::move(value);
    return true;
}

// Nonce and response change in one locked step, so a snapshot can't pair a new nonce with an old
// response.
void SipSessionImpl::SetDigestAnswer(std::string nonce, std::string response) {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    fields_.digestNonce = std::move(nonce);
    fields_.digestResponse = std::move(response);
}

bool SipSessionImpl::IsListed() const {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    return !fields_.replaced && !fields_.loginPending;
}

bool SipSessionImpl::IsLoginPending() const {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    return fields_.loginPending;
}

// Clears loginVerified so that an earlier match doesn't count for this login. A session that was
// listed drops out of the look-ups until the new login completes, and an older pending transaction
// is no longer treated as a login.
void SipSessionImpl::BeginLogin(PendingLogin login) {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    fields_.loginPending = true;
    fields_.loginVerified = false;
    fields_.login = std::move(login);
}

// verifiedHa1 is left in place on purpose of the later logout check; only the pending state is
// cleared.
void SipSessionImpl::CompleteLogin() {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    fields_.loginPending = false;
    fields_.login = PendingLogin();
}

// The HA1 doesn't depend on the nonce, so the one kept from the login can check an answer to a
// fresh challenge. It is empty until a password has matched, and then every logout fails. The
// digest is computed outside the lock.
bool SipSessionImpl::VerifyLogout(const std::string& nonce, const std::string& digestUri,
                                  const std::string& response) const {
    std::string ha1;
    {
        std::lock_guard<std::mutex> guard(fieldsLock_);
        ha1 = fields_.verifiedHa1;
    }
    return !ha1.empty() && SameDigest(RegisterResponse(ha1, nonce, digestUri), response);
}

int SipSessionImpl::GetRegistrationId() const { return Load(&Fields::registrationId); }

// Test and mark happen under one lock, so two threads can't both get the retry. For registration 3
// the first call gives true and the second false; registration 4 then gives true again. The
// starting value -1 means a session that never registered gets false.
bool SipSessionImpl::TakeRegisterRetry(int registrationId) {
    std::lock_guard<std::mutex> guard(fieldsLock_);
    if (fields_.retriedRegistrationId == registrationId) return false;
    fields_.retriedRegistrationId = registrationId;
    return true;
}
