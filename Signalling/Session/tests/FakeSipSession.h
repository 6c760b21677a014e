#pragma once
// A scripted SIP session: it records every request the signalling library hands it and
// returns ids as the SIP layer would; what the "peer" answers comes from the test, through
// its FakeSipServer, on that server's own listen thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Signalling/Session/SipLayer/SipSession.h"

namespace kvsokeltest {

class FakeSipServer;

// One request of the library, as the fake received it.
struct FakeRequest {
    std::string kind;  // REGISTER MESSAGE ANSWER INVITE ACK BYE ANSWERINVITE INFO CALLMESSAGE
                       // ANSWERCALL
    long id = 0;       // what the fake returned: registration, transaction or call id
    long target = 0;   // the transaction or call an answer, ACK, BYE, INFO concerns
    int refuse = 0;    // answers: not 0 refuses
    std::string user;  // REGISTER
    std::string serverIp;
    int serverPort = 0;
    std::string password;
    int expires = -1;
    std::string subject;  // INVITE
    std::string body;
};

class FakeSipSession : public SipSession {
public:
    using Match = std::function<bool(const FakeRequest&)>;

    FakeSipSession(FakeSipServer& server, long sessionId);
    FakeSipSession(const FakeSipSession&) = delete;
    FakeSipSession& operator=(const FakeSipSession&) = delete;

    // What CheckAuthorization returns for a password: a peer registering with it sends this.
    static std::string DigestFor(const std::string& password);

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
    eXosip_t* GetContext() override { return nullptr; }
    long GetSessionID() override { return sessionId_; }
    std::string GetRemoteDomain() const override { return "3402000000"; }
    std::string GetLocalUser() const override { return "34020000002000000001"; }
    std::string GetLocalIP() const override { return "127.0.0.1"; }
    int GetLocalPort() const override { return 5060; }
    std::string GetRemoteUser() const override;
    std::string GetRemoteIP() const override;
    int GetRemotePort() const override;
    bool IsBehindNat() const override;
    std::string GetRemoteNatIP() const override;
    int GetRemoteNatPort() const override { return GetRemotePort(); }
    long GetServerID() const override;

    // Scripting.
    void SetRemoteUser(std::string user);
    // A peer whose packets come from natIp, not from the address it names (empty: none).
    void SetBehindNat(std::string natIp);
    // Every later send fails with this result (0 restores success).
    void FailSends(long result);

    // Inspection.
    std::vector<FakeRequest> Requests() const;
    std::vector<FakeRequest> RequestsOf(const std::string& kind) const;
    // Waits until count requests match; false after the deadline.
    bool WaitForRequest(const Match& match, std::chrono::milliseconds deadline,
                        FakeRequest* found = nullptr, std::size_t count = 1) const;

private:
    long Record(FakeRequest request, bool send);

    FakeSipServer& server_;
    const long sessionId_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<FakeRequest> requests_;  // guarded by lock_
    std::string remoteUser_;             // guarded by lock_
    std::string remoteIp_;               // guarded by lock_
    int remotePort_ = 0;                 // guarded by lock_
    std::string natIp_;                  // guarded by lock_
    long failSends_ = 0;                 // guarded by lock_
};

}  // namespace kvsokeltest
