#pragma once
// The transmitter's session table with its two transports.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "Common/Domain/InetAddress.h"
#include "Transport/Flumen/EnSessionType.h"

class CAvTcpServer;
class CAvTransSession;
class CAvUdpServer;
class IAvNotifer;

class CAvSessionManager {
public:
    static constexpr int kDefaultSendCacheSize = 209715200;
    static constexpr int kDefaultReceiveCacheSize = 314572800;
    // Each open TCP client session is owed this much of the receive cache.
    static constexpr int kTcpClientCacheShare = 1048576;

    explicit CAvSessionManager(IAvNotifer* notifier);
    // Stops the started transports and destroys them; sessions must be gone by then.
    ~CAvSessionManager();
    CAvSessionManager(const CAvSessionManager&) = delete;
    CAvSessionManager& operator=(const CAvSessionManager&) = delete;

    // After the IP check: 0, -7990, -7989 (said by the transmitter), -1.
    long SetSessionBasePort(const KvDOMAIN::InetAddress& local, EnSessionType type,
                            bool udpBasePortSet);
    long StartAvSession(int ssrc, EnSessionType type, void* user);
    long StopAvSession(long handle);
    // Takes every session out of the table and stops it.
    void StopAll();
    std::shared_ptr<CAvTransSession> Find(long handle) const;

    std::string GetLocalIp() const;
    // The port the transport of the kind listens on (the one taken for port 0); -1 before.
    int GetBasePort(EnSessionType type) const;
    void SetSendCacheSize(int bytes) { sendCacheSize_ = bytes; }
    void SetReceiveCacheSize(int bytes) { receiveCacheSize_ = bytes; }
    CAvTcpServer* GetTcpTransport() const { return tcp_.get(); }
    CAvUdpServer* GetUdpTransport() const { return udp_.get(); }

    // Lookups of the transports, under the shared table lock.
    std::shared_ptr<CAvTransSession> SessionByConnection(long connection) const;
    long HandleOfConnection(long connection) const;
    long TcpServerSessionByAddress(const KvDOMAIN::InetAddress& address) const;
    long SessionBySsrc(int ssrc) const;
    void* UserOf(long handle) const;
    void Bind(long handle, long connection) const;
    std::shared_ptr<CAvTransSession> SessionByDestination(const KvDOMAIN::InetAddress& from) const;
    std::shared_ptr<CAvTransSession> SessionByConnectionSsrc(
        int ssrc, long& id, KvDOMAIN::InetAddress& destination) const;

private:
    // Checks the receive cache's room for one more TCP client and counts it, in one step.
    bool AdmitTcpClient();
    void ReleaseTcpClient();
    std::unique_ptr<CAvTransSession> CreateSession(int ssrc, EnSessionType type, void* user);

    IAvNotifer* const notifier_;
    std::unique_ptr<CAvTcpServer> tcp_;
    std::unique_ptr<CAvUdpServer> udp_;

    mutable std::shared_mutex tableLock_;
    std::map<long, std::shared_ptr<CAvTransSession>> sessions_;  // guarded by tableLock_
    // Admitted TCP client sessions, counted from admission on.
    int tcpClientCount_ = 0;  // guarded by tableLock_

    mutable std::mutex configLock_;  // SetSessionBasePort against session creation
    std::string localIp_;            // guarded by configLock_
    int tcpBasePort_ = -1;           // guarded by configLock_
    int udpBasePort_ = -1;           // guarded by configLock_
    bool tcpStarted_ = false;        // guarded by configLock_
    bool udpStarted_ = false;        // guarded by configLock_

    std::atomic<int> sendCacheSize_{kDefaultSendCacheSize};  // kept, read by no transport
    std::atomic<int> receiveCacheSize_{kDefaultReceiveCacheSize};
};
