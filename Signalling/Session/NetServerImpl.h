#pragma once
// A signalling server: the SIP server of the SIP layer (same identifier) and the sessions
// built on its SIP sessions, with the check thread that watches the peers' keepalives.
// Sessions are shared: the table holds them, and every event handler holds the one it works
// on until it returns, so that a session destroyed meanwhile goes only afterwards.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Signalling/Session/NetServer.h"

namespace SOKEL_LIB {

class ISipNotifier;
class NetSessionImpl;

class NetServerImpl : public NetServer {
public:
    // The password peers must register with, until the application sets another (the same
    // default as the SIP layer's REGISTER password setting).
    static constexpr const char* kDefaultPeerPassword = "qzmt";
    // The expected password of one peer: false when the peer is unknown (refused).
    using PeerPasswordLookup =
        std::function<bool(const std::string& peerId, std::string* password)>;

    NetServerImpl();
    // Destroys the remaining sessions, then the SIP server.
    ~NetServerImpl() override;
    NetServerImpl(const NetServerImpl&) = delete;
    NetServerImpl& operator=(const NetServerImpl&) = delete;

    long Start() override;
    long Stop() override;
    long GetState() override;
    void SetNotifier(INetNotifier* notifier) override;
    INetNotifier* GetNotifier() override { return notifier_.load(); }
    NetSession* CreateSession() override;
    NetSession* GetSession(long id) override;
    long DestroySession(long id) override;
    long GetServerID() override { return serverId_.load(); }

    // A session of a peer that registered with us; an identifier already present keeps its
    // session. 0.
    long AddSession(long id, std::shared_ptr<NetSessionImpl> session);
    std::shared_ptr<NetSessionImpl> FindSession(long id);
    // Stops and deletes every session of the table.
    void DestroyAllSessions();
    void SetServerID(long id) { serverId_.store(id); }
    // The SIP event sink of this server, handed to its SIP server.
    void SetSipNotifier(std::unique_ptr<ISipNotifier> notifier);

    void SetPeerPassword(std::string password);
    void SetPeerPasswordLookup(PeerPasswordLookup lookup);
    // The password a peer of this id must register with; false to refuse the peer.
    bool ExpectedPeerPassword(const std::string& peerId, std::string* password);

private:
    void CheckThread();
    void JoinCheckThread();
    // Sets the stop flag and wakes the check thread's pause.
    void SetStop(bool stop);

    std::unique_ptr<ISipNotifier> sipNotifier_;  // outlives the SIP server (destroyed first)
    std::mutex runLock_;                         // Start and Stop
    std::thread checkThread_;                    // guarded by runLock_
    std::atomic<bool> stop_{false};              // set under checkLock_
    std::mutex checkLock_;
    std::condition_variable checkWake_;
    std::atomic<long> serverId_{-1};
    std::mutex tableLock_;
    std::map<long, std::shared_ptr<NetSessionImpl>> sessions_;  // guarded by tableLock_
    std::atomic<INetNotifier*> notifier_{nullptr};
    std::mutex settingsLock_;
    std::string peerPassword_{kDefaultPeerPassword};  // guarded by settingsLock_
    PeerPasswordLookup peerPasswordLookup_;           // guarded by settingsLock_
};

}  // namespace SOKEL_LIB
