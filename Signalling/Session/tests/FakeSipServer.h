#pragma once
// A scripted SIP server: its sessions are FakeSipSessions, and its own listen thread delivers
// to the library's notifier whatever the test makes the peer do (answers, requests, REGISTERs),
// one event at a time as the real listen thread does. A responder, when set, sees each request
// of the library on that thread and may answer it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Signalling/Session/SipLayer/SipServer.h"
#include "Signalling/Session/tests/FakeSipSession.h"

namespace kvsokeltest {

class FakeSipServer : public SipServer, public std::enable_shared_from_this<FakeSipServer> {
public:
    using Responder = std::function<void(FakeSipSession&, const FakeRequest&)>;

    FakeSipServer(long serverId, std::string name);
    ~FakeSipServer() override;
    FakeSipServer(const FakeSipServer&) = delete;
    FakeSipServer& operator=(const FakeSipServer&) = delete;

    long Start() override;
    long Stop() override;
    void SetNotifier(INotifier* notifier) override;
    INotifier* GetNotifier() override;
    std::shared_ptr<SipSession> CreateSession() override;
    long DestroySession(long sessionId) override;
    std::shared_ptr<SipSession> GetSession(long sessionId) override;
    std::shared_ptr<SipSession> FindSessionByAddress(std::string ip, int port) override;
    std::shared_ptr<SipSession> FindSessionByUser(std::string user, std::string ip,
                                                  int port) override;
    int GetState() override { return listening_ ? kListening : kStopped; }
    const char* GetLocalIP() override { return "127.0.0.1"; }
    int GetPort() override { return 5060; }
    long GetServerID() override { return serverId_; }
    const char* GetServerName() override { return name_.c_str(); }
    void SetDefaultRegisterPassword(const std::string&) override {}

    std::shared_ptr<FakeSipSession> Session(long sessionId);
    // Ends the listen thread (after the events queued so far); the server stays inspectable.
    void Shutdown();

    // The peer's side. Everything runs on the listen thread, in the order posted.
    void SetResponder(Responder responder);
    void Post(std::function<void()> event);
    // Waits until every event posted so far has been delivered.
    void Drain();
    // A request of the peer (mode 0); its transaction id.
    int DeliverRequest(const std::shared_ptr<FakeSipSession>& session, const std::string& body);
    // The answer to a MESSAGE of the library (mode 1), with the request's body as the SIP
    // layer passes it when the answer has none.
    void DeliverAnswer(const std::shared_ptr<FakeSipSession>& session, long transaction, int code,
                       const std::string& body);
    void DeliverRegisterAnswer(const std::shared_ptr<FakeSipSession>& session, long registration,
                               int result);
    // A peer's REGISTER after its digest challenge: a new session from that user; result 0
    // a login, -1106 the report to a replaced session.
    std::shared_ptr<FakeSipSession> PeerRegister(const std::string& user,
                                                 const std::string& response, int expires);
    void DeliverRegister(const std::shared_ptr<FakeSipSession>& session, const std::string& user,
                         const std::string& response, int expires, int result);

    // Called by the sessions for each request.
    void OnRequest(FakeSipSession& session, const FakeRequest& request);
    long NextId() { return nextId_.fetch_add(1); }

private:
    void EventThread();

    const long serverId_;
    const std::string name_;
    std::atomic<bool> listening_{false};
    std::atomic<long> nextId_{1};
    std::atomic<long> nextSession_{1};
    std::atomic<INotifier*> notifier_{nullptr};
    std::mutex lock_;
    std::condition_variable changed_;
    std::map<long, std::shared_ptr<FakeSipSession>> sessions_;  // guarded by lock_
    std::deque<std::function<void()>> events_;                  // guarded by lock_
    bool busy_ = false;                                         // guarded by lock_
    bool quit_ = false;                                         // guarded by lock_
    Responder responder_;                                       // guarded by lock_
    std::thread thread_;
};

}  // namespace kvsokeltest
