#pragma once
// The SIP session of one peer. Its texts and numbers are set when the session is made or
// registers and read from any thread, so they are kept under a lock of their own; stack
// calls are made under the context's lock, which is never taken while that lock is held.
#include <memory>
#include <mutex>
#include <string>

#include "Signalling/Session/SipLayer/SipSession.h"

class SipContext;
class SipServiceImpl;

class SipSessionImpl : public SipSession, public std::enable_shared_from_this<SipSessionImpl> {
public:
    // A peer's login that waits for the notifier's side to accept its credentials: what
    // the acceptance needs, and what the session it replaces is told then.
    struct PendingLogin {
        int transactionId = 0;
        int expires = 0;
        std::string user;
        std::string response;
        std::string contactHost;  // the Request-URI: how the peer addresses us
        int contactPort = 0;
    };

    SipSessionImpl(long sessionId, std::shared_ptr<SipContext> context,
                   std::weak_ptr<SipServiceImpl> server);
    ~SipSessionImpl() override;
    SipSessionImpl(const SipSessionImpl&) = delete;
    SipSessionImpl& operator=(const SipSessionImpl&) = delete;

    long Register(const char* user, const char* serverIp, int serverPort, const char* password,
                  int expires, int) override;
    long SendMessage(const char* method, const char* body, int) override;
    long AnswerMessage(long transactionId, int refuse, const char* body, int length) override;
    long Invite(const char* subject, const char* body, int, int) override;
    long Ack(long callId, const char* body, int length, int) override;
    long Bye(long callId, int) override;
    long AnswerInvite(long callId, int refuse, const char* body, int length) override;
    long SendInfo(long callId, const char* body, int length, int) override;
    long SendCallMessage(long callId, const char* body, int, int) override;
    long AnswerCallRequest(long transactionId, int refuse, const char* body, int length) override;
    char* CheckAuthorization(const char* password) override;
    eXosip_t* GetContext() override;
    long GetSessionID() override { return sessionId_; }
    std::string GetRemoteDomain() const override;
    std::string GetLocalUser() const override;
    std::string GetLocalIP() const override;
    int GetLocalPort() const override;
    std::string GetRemoteUser() const override;
    std::string GetRemoteIP() const override;
    int GetRemotePort() const override;
    bool IsBehindNat() const override;
    std::string GetRemoteNatIP() const override;
    int GetRemoteNatPort() const override;
    long GetServerID() const override;

    // Set up by the REGISTER handling.
    void SetRemoteDomain(std::string value);
    void SetLocalUser(std::string value);
    void SetLocalIP(std::string value);
    void SetLocalPort(int value);
    void SetRemoteUser(std::string value);
    void SetRemoteIP(std::string value);
    void SetRemotePort(int value);
    void SetBehindNat(bool value);
    void SetRemoteNatIP(std::string value);
    void SetRemoteNatPort(int value);
    void SetReplaced(bool value);
    // false (nothing kept) for a uri longer than the 99 characters the session keeps.
    bool SetDigestUri(std::string value);
    void SetLoginUser(std::string value);
    std::string GetLoginUser() const;
    std::string GetPassword() const;

    // -1 without a context or a reference; -2 (and the call marked) when the call has no
    // dialog yet; else its dialog id.
    long GetDialogId(long callId);

    // Lookups by address see a session only while it is neither replaced nor waiting for
    // its login to be accepted.
    bool IsListed() const;
    bool IsLoginPending() const;
    // The nonce of ours and the response of the peer's last REGISTER with credentials, which
    // CheckAuthorization checks a password against.
    void SetDigestAnswer(std::string nonce, std::string response);
    // The login waits for AnswerMessage on its transaction.
    void BeginLogin(PendingLogin login);
    // The accepted login: the session is listed from now on. Called by the server.
    void CompleteLogin();
    // Whether the peer's logout answers our challenge with the credentials its accepted
    // login was verified with.
    bool VerifyLogout(const std::string& nonce, const std::string& digestUri,
                      const std::string& response) const;
    // The registration our Register made last.
    int GetRegistrationId() const;
    // true the first time for a registration: the one credentialed retry it is allowed.
    bool TakeRegisterRetry(int registrationId);

private:
    struct Fields {
        bool replaced = false;
        std::string remoteDomain;
        std::string localIp;
        int localPort = 0;
        std::string localUser;
        std::string remoteIp;
        int remotePort = 0;
        std::string remoteUser;
        bool behindNat = false;
        std::string remoteNatIp;
        int remoteNatPort = 0;
        std::string digestUri;
        std::string digestNonce;
        std::string digestResponse;
        std::string loginUser;
        std::string password;
        int registrationId = -1;
        int retriedRegistrationId = -1;
        bool loginPending = false;
        bool loginVerified = false;
        PendingLogin login;
        std::string verifiedHa1;  // of the accepted login, for its logout
    };

    template <typename T>
    void Store(T Fields::*field, T value) {
        std::lock_guard<std::mutex> guard(fieldsLock_);
        fields_.*field = std::move(value);
    }
    template <typename T>
    T Load(T Fields::*field) const {
        std::lock_guard<std::mutex> guard(fieldsLock_);
        return fields_.*field;
    }
    Fields Snapshot() const;
    std::string LocalUri(const Fields& f) const;
    std::string PeerUri(const Fields& f) const;
    std::string AddressFields() const;
    // Settles a pending login answered with this transaction: whether it is accepted.
    bool SettleLogin(long transactionId, int refuse, bool* isLogin, PendingLogin* login);

    const long sessionId_;
    const std::shared_ptr<SipContext> context_;
    const std::weak_ptr<SipServiceImpl> server_;
    mutable std::mutex fieldsLock_;
    Fields fields_;  // guarded by fieldsLock_
};
