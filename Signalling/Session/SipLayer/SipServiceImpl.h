#pragma once
// A SIP server: one stack context listening on one port, one listen thread that runs the
// event handlers, and the sessions of its peers. Shared: the server table holds it, and a
// holder keeps the object (not its stack) alive after SipLayer::DestroyServer.
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Signalling/Session/SipLayer/DigestNonceStore.h"
#include "Signalling/Session/SipLayer/SipServer.h"
#include "Signalling/Session/SipLayer/SipSessionImpl.h"

class SipContext;
struct eXosip_event;
struct eXosip_t;

class SipServiceImpl : public SipServer, public std::enable_shared_from_this<SipServiceImpl> {
public:
    // The password our REGISTER answers a challenge with when its session has none.
    static constexpr const char* kDefaultRegisterPassword = "qzmt";
    // How long one wait for the next event lasts at most: a stop or a replacement to
    // deliver wakes the wait at once, so this only bounds a wake that went astray.
    static constexpr int kEventWaitSeconds = 60;

    // Takes the listening context over. A null name is empty.
    SipServiceImpl(const char* name, eXosip_t* context, long serverId, const char* localIp,
                   int port, const char* mask);
    ~SipServiceImpl() override;
    SipServiceImpl(const SipServiceImpl&) = delete;
    SipServiceImpl& operator=(const SipServiceImpl&) = delete;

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
    int GetState() override { return state_.load(); }
    const char* GetLocalIP() override { return localIp_; }
    int GetPort() override { return port_; }
    long GetServerID() override { return serverId_; }
    const char* GetServerName() override { return name_.c_str(); }
    void SetDefaultRegisterPassword(const std::string& password) override;

    // Whether the ip lies in the local IP's network under the mask.
    bool IsSameSubnet(std::string ip) const;

    // Stops the listen thread, lets the sessions go and quits the stack; the server cannot
    // start again. false (nothing done) on the listen thread itself, which cannot join itself.
    bool Shutdown();
    bool OnListenThread() const;
    std::thread::id ListenThreadId() const { return listenThreadId_.load(); }

    // For the event handlers and the sessions.
    SipContext& Context() { return *context_; }
    std::shared_ptr<SipSessionImpl> ListedSession(const std::string& ip, int port);
    std::shared_ptr<SipSessionImpl> SessionById(long sessionId);
    std::shared_ptr<SipSessionImpl> SessionByRegistration(int registrationId);
    // A session for a peer's login, unlisted until the login is accepted; null once shut down.
    std::shared_ptr<SipSessionImpl> CreateLoginSession(SipSessionImpl::PendingLogin login);
    // The session's login was accepted: it is listed, and the sessions it replaces are
    // marked and told on the listen thread.
    void AcceptLogin(const std::shared_ptr<SipSessionImpl>& session,
                     const SipSessionImpl::PendingLogin& login);
    DigestNonceStore& Nonces() { return nonces_; }
    std::string DefaultRegisterPassword() const;

private:
    struct Replacement {
        std::shared_ptr<SipSessionImpl> session;
        SipSessionImpl::PendingLogin login;
    };

    void EventThread();
    void Dispatch(eXosip_event* event);
    // A new request outside calls, by its method.
    void DispatchRequest(eXosip_event* event);
    void ReleaseCall(eXosip_event* event);
    void DeliverReplacements();
    void StopListening();  // with lifecycleLock_ held
    std::shared_ptr<SipSessionImpl> AddSession(std::shared_ptr<SipSessionImpl> session);

    char localIp_[16];
    const int port_;
    unsigned char mask_[4];
    const long serverId_;
    const std::string name_;
    const std::shared_ptr<SipContext> context_;
    std::atomic<int> state_{kStopped};
    std::atomic<std::thread::id> listenThreadId_{};
    std::atomic<INotifier*> notifier_{nullptr};
    DigestNonceStore nonces_;

    std::mutex lifecycleLock_;
    std::thread listenThread_;  // guarded by lifecycleLock_
    bool shutDown_ = false;     // guarded by lifecycleLock_

    std::mutex sessionsLock_;
    std::map<long, std::shared_ptr<SipSessionImpl>> sessions_;  // guarded by sessionsLock_

    std::mutex replacementsLock_;
    std::deque<Replacement> replacements_;  // guarded by replacementsLock_

    mutable std::mutex settingsLock_;
    std::string defaultRegisterPassword_ = kDefaultRegisterPassword;  // guarded by settingsLock_
};
