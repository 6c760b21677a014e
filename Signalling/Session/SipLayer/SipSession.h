#pragma once
// One SIP peer of a server: the platform this client registers with (a client session) or a
// peer that registered with us (a server-side session). It builds every out-of-dialog
// request from its addresses and wraps each request and answer the library sends; it never
// waits for an answer, which comes through the server's INotifier.
//
// Results: 0 or a positive stack id on success, the stack's negative code unchanged, or -1
// for the session's own refusals (no stack any more, missing text, no dialog, no reference).
// Sessions are shared: one handed out stays usable while it is held, and once its server is
// gone every operation gives -1. Arguments left unnamed are not read.
#include <string>

struct eXosip_t;

class SipSession {
public:
    virtual ~SipSession() = default;

    // A user text "n:name" registers as "nname"; the text as given is the digest user.
    // expires 0 logs out. The registration id, or a negative code.
    virtual long Register(const char* user, const char* serverIp, int serverPort,
                          const char* password, int expires, int) = 0;
    // The transaction id, or a negative code.
    virtual long SendMessage(const char* method, const char* body, int) = 0;
    // 200, or 421 when refuse is not 0. A peer's login is answered 200 only when its digest
    // was verified with CheckAuthorization; otherwise 421 and -1.
    virtual long AnswerMessage(long transactionId, int refuse, const char* body, int length) = 0;
    // The call id, or a negative code.
    virtual long Invite(const char* subject, const char* body, int, int) = 0;
    virtual long Ack(long callId, const char* body, int length, int) = 0;
    // -2 when the call has no dialog yet: it is marked abandoned, nothing is sent.
    virtual long Bye(long callId, int) = 0;
    // Answers the peer's INVITE, or its BYE once one came.
    virtual long AnswerInvite(long callId, int refuse, const char* body, int length) = 0;
    virtual long SendInfo(long callId, const char* body, int length, int) = 0;
    virtual long SendCallMessage(long callId, const char* body, int, int) = 0;
    // Answers an INFO or MESSAGE inside a call.
    virtual long AnswerCallRequest(long transactionId, int refuse, const char* body,
                                   int length) = 0;
    // The response a peer's REGISTER must carry for this password: 32 lower-case hex digits
    // in a new text released with osip_free; null once the server is gone. A match also
    // verifies the pending login of this session.
    virtual char* CheckAuthorization(const char* password) = 0;
    // The stack context; null once the server is gone.
    virtual eXosip_t* GetContext() = 0;
    virtual long GetSessionID() = 0;
    virtual std::string GetRemoteDomain() const = 0;
    virtual std::string GetLocalUser() const = 0;
    virtual std::string GetLocalIP() const = 0;
    virtual int GetLocalPort() const = 0;
    virtual std::string GetRemoteUser() const = 0;
    virtual std::string GetRemoteIP() const = 0;
    virtual int GetRemotePort() const = 0;
    virtual bool IsBehindNat() const = 0;
    virtual std::string GetRemoteNatIP() const = 0;
    virtual int GetRemoteNatPort() const = 0;
    // The id of the server the session belongs to (SipLayer::GetServer).
    virtual long GetServerID() const = 0;
};
