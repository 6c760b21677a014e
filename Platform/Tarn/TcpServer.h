#pragma once
// The outside TCP library: a listening socket, accepted and outgoing connections named by
// process-wide ids (from 1, never reused), and one strand per connection that delivers its
// notifications in order.
#include <memory>

#include "Common/Domain/InetAddress.h"
#include "Platform/Tarn/ITcpNotifier.h"

class TcpServer {
public:
    static constexpr int kErrUnknownConnection = -1;
    static constexpr int kErrBadAddress = -2;
    static constexpr int kErrConnectFailed = -3;
    static constexpr int kErrNotConnected = -4;
    static constexpr int kErrSendBufferFull = -5;
    static constexpr int kErrListenFailed = -6;
    static constexpr int kErrBadArgument = -7;

    // Reported once the backlog of a connection that refused data with kErrSendBufferFull
    // has drained: sending may go on.
    static constexpr int kEventSendActive = -110;
    // Bytes that may wait unsent on one connection.
    static constexpr size_t kMaxBacklog = 8 * 1024 * 1024;

    // Process set-up and tear-down; nothing is needed on this system, both answer 0.
    static int Init();
    static int Fini();

    explicit TcpServer(ITcpNotifier* notifier);
    // Stops and waits for every callback to end. Never call it from a callback.
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Listens on the IPv4 address; port 0 takes a free port (GetListenAddr tells which).
    // 0, kErrBadAddress, kErrListenFailed; 0 at once when already listening.
    int Start(const KvDOMAIN::InetAddress& local);
    // Stops listening and closes every connection (each that was up reports its disconnect
    // before Stop returns). Outgoing ids stay until DeleteTcpSession. Not from a callback.
    int Stop();
    KvDOMAIN::InetAddress GetListenAddr() const;

    // An id for an outgoing connection; nothing is opened yet.
    long CreateTcpSession();
    // Connects the id to remote (an open connection of the id is closed first). With
    // background false it waits for the connection (at most the connect timeout): 0 up,
    // kErrConnectFailed. With background true it returns 0 at once and a failure shows as
    // OnTcpSessionDisConnect. kErrUnknownConnection, kErrBadAddress.
    int StartTcpSession(long id, const KvDOMAIN::InetAddress& remote, bool background);
    // Closes the connection of the id; the id stays usable. 0 or kErrUnknownConnection.
    int StopTcpSession(long id);
    // Closes and forgets the id. 0 or kErrUnknownConnection.
    int DeleteTcpSession(long id);
    // Queues the bytes in order behind earlier ones; a connection still connecting sends
    // them once up. 0, kErrUnknownConnection, kErrNotConnected, kErrSendBufferFull,
    // kErrBadArgument.
    int SendData(long id, const char* data, int len);
    // Default-valued addresses for an unknown id or a connection never up.
    KvDOMAIN::InetAddress GetRemoteAddr(long id) const;
    KvDOMAIN::InetAddress GetLocalAddr(long id) const;

    void SetConnectTimeout(int milliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
