#pragma once
// One UDP session of a UdpServer: its own socket on an ephemeral port, a remote address once
// started, a send queue, and two threads (send, socket receive). What the server socket
// receives from the remote is delivered by the server's receive thread (Deliver). The send
// thread starts with the first datagram queued on an open session: a session that only
// receives (live media) never has one.
#include <netinet/in.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Common/Domain/InetAddress.h"
#include "Transport/Birra/CDataBlock.h"
#include "Transport/Birra/SyncQueue.h"
#include "Transport/Birra/WakeEvent.h"

class IUdpNotifier;

class UdpSession {
public:
    static constexpr size_t kSendQueueLimit = 10240;
    static constexpr size_t kSendQueueHigh = 8192;
    static constexpr int kSocketBufferSize = 104857600;

    UdpSession(long id, const KvDOMAIN::InetAddress& local, IUdpNotifier* notifier);
    // Reports the disconnect of a connected session, then stops and joins its threads.
    ~UdpSession();
    UdpSession(const UdpSession&) = delete;
    UdpSession& operator=(const UdpSession&) = delete;

    // Socket, send buffer, bind to the local IP and port 0, the receive thread, and the send
    // thread when datagrams were queued before.
    bool Open();
    long GetId() const { return id_; }
    // Nothing when already connected: the old remote stays.
    void Start(const KvDOMAIN::InetAddress& remote);
    // Clears connected and reports the disconnect once; true when it was connected.
    bool Stop();
    bool IsConnected() const { return connected_; }
    KvDOMAIN::InetAddress GetRemote() const;
    // 0, -1 when the socket's name cannot be read (port -1) or its port is 0 (port 0).
    int GetLocalPort(int& port) const;

    // A datagram the server socket received from the remote: reported with the remote
    // address while connected, else dropped.
    void Deliver(const char* data, int len);
    // 0 queued; -1 queue closed or no send thread could start; -108 full (refused); -109
    // queued at or above 8,192.
    int Send(const char* data, int len);

private:
    // With senderLock_ held and the session open: the send thread, started once. False when
    // it cannot start.
    bool StartSender();
    int Queue(const char* data, int len);
    void SendLoop();
    void SocketReceiveLoop();
    void SendBatch(std::vector<std::unique_ptr<CDataBlock>>& batch);
    bool WaitWritable();

    const long id_;
    const KvDOMAIN::InetAddress local_;
    IUdpNotifier* const notifier_;
    int fd_ = -1;
    WakeEvent wake_;

    mutable std::mutex remoteLock_;
    KvDOMAIN::InetAddress remote_;  // guarded by remoteLock_
    sockaddr_in remoteAddr_{};      // guarded by remoteLock_
    bool remoteValid_ = false;      // guarded by remoteLock_
    std::atomic<bool> connected_{false};
    std::atomic<bool> stopReceive_{false};

    SyncQueue<std::unique_ptr<CDataBlock>> sendQueue_;

    std::mutex senderLock_;
    bool open_ = false;                    // guarded by senderLock_
    std::atomic<bool> senderRunning_{false};
    std::thread sendThread_;  // guarded by senderLock_ until the destructor closes the session
    std::thread receiveThread_;
};
