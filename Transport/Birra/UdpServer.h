#pragma once
// The UDP communication library of the media transport: a server socket on a local address
// and UDP sessions of their own sockets towards one remote each. Datagrams reaching the
// server socket go to the session whose remote sent them, else to the notifier as from no
// session. All results are long: 0 or an id for success.
#include <memory>

#include "Common/Domain/InetAddress.h"
#include "Transport/Birra/IUdpNotifier.h"

class UdpServerImpl;

class UdpServer {
public:
    static constexpr long kErrFailed = -1;
    static constexpr long kErrBind = -102;
    static constexpr long kErrSocket = -106;
    static constexpr long kErrSendQueueFull = -108;
    static constexpr long kErrSendQueueHigh = -109;  // the datagram was queued all the same
    static constexpr long kErrSocketOption = -111;

    // Opens the library's trace log ("Birra"); 0.
    static long Init();
    // Writes the trace log's last line and closes it.
    static long Fini();

    explicit UdpServer(IUdpNotifier* notifier);
    ~UdpServer();
    UdpServer(const UdpServer&) = delete;
    UdpServer& operator=(const UdpServer&) = delete;

    // 0 (at once when already started), kErrSocket, kErrSocketOption, kErrBind. Port 0
    // takes a free port; GetLocalPort tells which.
    long Start(KvDOMAIN::InetAddress local);
    long Stop();
    // The port of the server socket; -1 when not started.
    long GetLocalPort(int& port) const;

    // Session ids are process-wide, from 1; -1 on failure.
    long CreateUdpSession();
    // 0, also for an unknown id.
    long DeleteUdpSession(long id);
    // 0, -1 unknown id.
    long StartUdpSession(long id, KvDOMAIN::InetAddress remote);
    long StopUdpSession(long id);
    // viaServerSocket: from the server socket to the session's remote (waits for the
    // socket); else queued on the session's own socket: 0, -1, -108, -109.
    long SendData(long id, const char* data, int len, bool viaServerSocket);
    // One datagram from the server socket to any address (hole punching); 0 or -1.
    long SendTo(const KvDOMAIN::InetAddress& to, const char* data, int len);
    long GetRemoteAddr(long id, KvDOMAIN::InetAddress& out) const;
    long GetLocalSendPort(long id, int& port) const;

private:
    std::unique_ptr<UdpServerImpl> impl_;
};
