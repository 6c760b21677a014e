#pragma once
// The sockets of one stack context: one UDP socket, or one TCP listener with its accepted
// and outgoing connections. IPv4 only, numeric addresses only.
#include <poll.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvsip {

struct SipPacket {
    std::string data;
    std::string ip;
    int port = 0;
    int connection = 0;  // the TCP connection it came on; 0 over UDP
    // No message: the peer's host said its port is closed (an ICMP "port unreachable" for a
    // datagram we sent there). Over UDP only.
    bool refused = false;
};

class SipTransport {
public:
    // TCP connections open at once, and those one address may open with us. When the table
    // is full, a new connection takes the slot of the peer's connection without a session
    // that was heard from least recently; it is refused only when every slot serves a session
    // or is one of ours, and always when its address holds its share.
    static constexpr size_t kMaxConnections = 256;
    static constexpr size_t kMaxConnectionsPerAddress = 16;
    static constexpr size_t kMaxDatagram = 65507;

    SipTransport();
    ~SipTransport();
    SipTransport(const SipTransport&) = delete;
    SipTransport& operator=(const SipTransport&) = delete;

    // protocol IPPROTO_UDP or IPPROTO_TCP; addr null or empty for all addresses; port 0 for
    // a free one. 0 or a negative oSIP code.
    int Listen(int protocol, const char* addr, int port);
    bool IsListening() const;
    bool IsReliable() const;
    int Port() const;
    const char* ProtocolName() const;  // "UDP" or "TCP", as written in Via headers

    // Sends one message to ip:port; over TCP on the given connection while it is open, else
    // on an open one to that address, else on a new one. 0, or -1 when it cannot go out.
    int Send(const std::string& ip, int port, const std::string& data, int connection);

    // A connection a peer opened is closed when a message stays incomplete for requestMs,
    // and, until a request on it has been answered with a 2xx (it carries a session), when
    // no complete message came on it for idleMs.
    void SetConnectionLimits(int requestMs, int idleMs);
    // A 2xx answer went out on the connection: it carries a session from now on.
    void MarkSession(int connection);

    // Waits up to the time-out (-1: no limit) for input or Wake, and puts the messages that
    // arrived in packets (emptied first; the caller keeps it, so that its room is reused).
    void Poll(int timeoutMs, std::vector<SipPacket>* packets);
    void Wake();
    void Close();

    // The local address that packets to the destination leave from (no packet is sent).
    static bool LocalAddressFor(const std::string& destination, std::string* local);
    // The first IPv4 address of an interface that is up, preferring one that is not loopback.
    static bool GuessLocalAddress(std::string* local);

private:
    struct Connection;

    void ReadDatagrams(std::vector<SipPacket>* out);
    // The refusals queued on the UDP socket, as packets marked refused.
    void ReadRefusals(std::vector<SipPacket>* out);
    void AcceptConnections();
    // false when the connection is finished and must go
    bool ServeConnection(Connection& c, short revents, std::vector<SipPacket>* out);
    bool Flush(Connection& c);
    Connection* OpenConnection(const std::string& ip, int port);
    // Room for one more connection; false when the table is full of sessions and our own.
    bool MakeRoom();
    // The earliest time limit of the peers' connections (steady milliseconds); 0 for none.
    long long NextConnectionDeadline() const;
    void CloseExpiredConnections(long long nowMs);

    mutable std::mutex mutex_;
    int protocol_ = 0;  // guarded by mutex_
    int port_ = 0;      // guarded by mutex_
    int socket_ = -1;   // UDP socket or TCP listener; guarded by mutex_
    int wake_ = -1;     // eventfd, set at construction
    std::map<int, std::unique_ptr<Connection>> connections_;  // guarded by mutex_
    int nextConnection_ = 1;                                  // guarded by mutex_
    int requestLimitMs_ = 32000;                              // guarded by mutex_
    int idleLimitMs_ = 32000;                                 // guarded by mutex_
    // Used by the poller only: the receive buffer and the lists handed to poll.
    std::string datagram_;
    std::vector<pollfd> pollFds_;
    std::vector<int> pollIds_;
};

}  // namespace kvsip
