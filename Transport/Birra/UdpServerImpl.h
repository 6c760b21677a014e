#pragma once
// The work behind UdpServer: the server socket with its receive-and-dispatch thread and its
// reaper thread, the session table and the table of started sessions by remote address.
#include <netinet/in.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "Common/Domain/InetAddress.h"
#include "Transport/Birra/SyncQueue.h"
#include "Transport/Birra/WakeEvent.h"

class IUdpNotifier;
class UdpSession;

class UdpServerImpl {
public:
    static constexpr int kSocketBufferSize = 104857600;
    // The server socket's receive thread wakes at least this often.
    static constexpr int kReceiveWaitMs = 8000;
    // Sends from the server socket wait for it in steps of this length.
    static constexpr int kSendWaitMs = 3000;

    explicit UdpServerImpl(IUdpNotifier* notifier);
    ~UdpServerImpl();
    UdpServerImpl(const UdpServerImpl&) = delete;
    UdpServerImpl& operator=(const UdpServerImpl&) = delete;

    long Start(const KvDOMAIN::InetAddress& local);
    long Stop();
    bool IsStarted() const { return started_; }
    long GetLocalPort(int& port) const;

    long CreateUdpSession();
    long DeleteUdpSession(long id);
    long StartUdpSession(long id, const KvDOMAIN::InetAddress& remote);
    long StopUdpSession(long id);
    long SendData(long id, const char* data, int len, bool viaServerSocket);
    long SendTo(const KvDOMAIN::InetAddress& to, const char* data, int len);
    long GetRemoteAddr(long id, KvDOMAIN::InetAddress& out) const;
    long GetLocalSendPort(long id, int& port) const;

private:
    std::shared_ptr<UdpSession> FindSession(long id) const;
    void ReceiveLoop();
    // Hands one datagram of the server socket to the session of its sender, or to the
    // notifier as from no session.
    void Dispatch(const char* data, int len, const sockaddr_in& from);
    void EndBatch();
    void ReaperLoop();
    long SendFromServerSocket(const KvDOMAIN::InetAddress& to, const char* data, int len);
    void JoinThreads();

    IUdpNotifier* const notifier_;
    mutable std::mutex sendLock_;  // serialises sends from the server socket
    KvDOMAIN::InetAddress local_;  // guarded by sendLock_
    int fd_ = -1;                  // guarded by sendLock_; read unlocked by the receive thread,
                                   // which runs only between Start and Stop
    std::atomic<bool> started_{false};
    std::atomic<bool> stopReceive_{false};
    WakeEvent wake_;

    mutable std::shared_mutex sessionsLock_;                // T
    std::map<long, std::shared_ptr<UdpSession>> sessions_;  // guarded by sessionsLock_
    mutable std::shared_mutex addressesLock_;               // R
    std::map<KvDOMAIN::InetAddress, std::shared_ptr<UdpSession>, KvDOMAIN::InetAddressLess>
        addresses_;  // guarded by addressesLock_

    SyncQueue<std::shared_ptr<UdpSession>> reaperQueue_;

    std::thread receiveThread_;
    std::thread reaperThread_;

    // The receive thread's last lookup: a burst comes from one sender, so its datagrams are
    // converted once and, within one batch, routed once.
    struct LastSender {
        sockaddr_in address{};
        bool valid = false;
        KvDOMAIN::InetAddress from;
        bool routed = false;                  // session is the lookup's result
        std::shared_ptr<UdpSession> session;  // null: no started session has that remote
    };
    LastSender last_;  // the receive thread only
};
