/*
 * Carries SIP messages between the sockets and the stack, as whole datagrams over UDP or through a
 * table of TCP connections whose byte streams a framer cuts into messages. Poll lists the
 * descriptors under the mutex, waits without it, then takes it again to read, write and close what
 * has expired. Send may run meanwhile on another thread: over TCP it writes what the kernel takes,
 * leaves the rest in the connection's buffer and wakes the poller to finish it. Nothing can be
 * sent until Listen has succeeded.
 */
#include "Platform/SipStack/SipTransport.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <osipparser2/osip_port.h>
#include <poll.h>
#include <linux/errqueue.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "Platform/SipStack/SipStreamFramer.h"
#include "Platform/Win/DebugOutput.h"

namespace kvsip {
namespace {

// A connection is read once per turn, up to this much; poll reports it again while more is
// waiting.
constexpr size_t kReadChunk = 64 * 1024;
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
// Datagrams read in one turn, so that a flood cannot hold the stack thread.
constexpr int kMaxDatagramsPerPoll = 64;

bool ToAddress(const std::string& ip, int port, sockaddr_in* out) {
    std::memset(out, 0, sizeof(*out));
    out->sin_family = AF_INET;
    out->sin_port = htons(static_cast<uint16_t>(port));
    return port > 0 && port < 65536 && inet_pton(AF_INET, ip.c_str(), &out->sin_addr) == 1;
}

// Steady, so that setting the wall clock neither expires connections nor keeps them alive.
long long SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string IpText(const sockaddr_in& a) {
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof(text));
    return text;
}

}  // namespace

// Owned by the table alone: erasing the entry closes the descriptor, and every pointer or
// reference to the connection is dead from then on.
struct SipTransport::Connection {
    int id = 0;
    int fd = -1;
    std::string ip;
    int port = 0;
    // Until the connect has finished, Send only appends to out; ServeConnection clears this and
    // writes.
    bool connecting = false;
    bool accepted = false;         // a peer opened it
    bool inSession = false;        // a request on it was answered with a 2xx
    long long lastMessageMs = 0;   // the last complete message, or the accept
    long long partialSinceMs = 0;  // an incomplete message waits since then; 0 for none
    // Bytes the kernel has not taken yet; while there are some, Poll also waits for the socket to
    // become writable.
    std::string out;
    SipStreamFramer framer;

    ~Connection() {
        if (fd >= 0) ::close(fd);
    }
};

// Non-blocking, because Poll reads it until it is empty and would otherwise hang on the last read
// with the mutex held.
SipTransport::SipTransport() : wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SipTransport::~SipTransport() {
    Close();
    if (wake_ >= 0) ::close(wake_);
}

// The members are set only at the end, so a failed call leaves the transport closed and can be
// repeated. While a socket is open, a second call gets OSIP_WRONG_STATE.
int SipTransport::Listen(int protocol, const char* addr, int port) {
    if (protocol != IPPROTO_UDP && protocol != IPPROTO_TCP) return OSIP_BADPARAMETER;
    if (port < 0 || port > 65535) return OSIP_BADPARAMETER;
    sockaddr_in local;
    std::memset(&local, 0, sizeof(local));
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    // Null or empty leaves the zeroed address, which is INADDR_ANY.
    if (addr != nullptr && addr[0] != '\0' && inet_pton(AF_INET, addr, &local.sin_addr) != 1) {
        return OSIP_BADPARAMETER;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ >= 0) return OSIP_WRONG_STATE;
    int type = protocol == IPPROTO_UDP ? SOCK_DGRAM : SOCK_STREAM;
    int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return OSIP_NO_NETWORK;
    // For TCP this allows a bind while old connections on the port are still in TIME_WAIT. It is
    // left off for UDP, where Linux would let two sockets that both set it share one port instead
    // of failing.
    if (protocol == IPPROTO_TCP) {
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    } else {
        // Room for a burst of requests while the stack thread waits for a core.
        int bytes = kReceiveBufferBytes;
        // The result is not checked: the kernel caps the size at its own limit, and the socket
        // works with less.
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
        // A peer's closed port is told at once (ICMP), so that a request there need not wait
        // out its time limit.
        int on = 1;
        setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof(on));
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        (protocol == IPPROTO_TCP && ::listen(fd, 64) != 0)) {
        ::close(fd);
        return OSIP_PORT_BUSY;
    }
    // With port 0 the kernel has picked one; reading it back makes Port() return the real number.
    socklen_t len = sizeof(local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
    socket_ = fd;
    protocol_ = protocol;
    port_ = ntohs(local.sin_port);
    return OSIP_SUCCESS;
}

bool SipTransport::IsListening() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_ >= 0;
}

// Close keeps the protocol, so this still answers for the last Listen. Before the first one it is
// false and ProtocolName gives "UDP".
bool SipTransport::IsReliable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return protocol_ == IPPROTO_TCP;
}

int SipTransport::Port() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return port_;
}

// Takes the mutex through IsReliable, so it must not be called with the mutex held.
const char* SipTransport::ProtocolName() const { return IsReliable() ? "TCP" : "UDP"; }

// Over TCP, 0 means written or queued, not delivered: a connect or write that fails later drops
// the connection with its queued bytes, and the sender is not told.
int SipTransport::Send(const std::string& ip, int port, const std::string& data, int connection) {
    sockaddr_in to;
    if (!ToAddress(ip, port, &to)) return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ < 0) return -1;
    if (protocol_ == IPPROTO_UDP) {
        if (data.size() > kMaxDatagram) return -1;
        ssize_t sent = ::sendto(socket_, data.data(), data.size(), 0,
                                reinterpret_cast<sockaddr*>(&to), sizeof(to));
        return sent == static_cast<ssize_t>(data.size()) ? 0 : -1;
    }
    Connection* c = nullptr;
    // Ids start at 1, so 0 or the id of a closed connection finds nothing and the search goes on
    // by address.
    auto it = connections_.find(connection);
    if (it != connections_.end()) c = it->second.get();
    // An accepted connection is stored with the peer's source port. One that came from port 49152
    // is therefore not found for a request to port 5060 of the same host, and a new one is opened.
    for (auto i = connections_.begin(); c == nullptr && i != connections_.end(); ++i) {
        if (i->second->ip == ip && i->second->port == port) c = i->second.get();
    }
    if (c == nullptr) c = OpenConnection(ip, port);
    if (c == nullptr) return -1;
    // Appended behind what is still waiting, never sent past it, as messages would otherwise mix
    // within the stream.
    c->out += data;
    if (!c->connecting && !Flush(*c)) {
        connections_.erase(c->id);
        return -1;
    }
    // A poll already waiting does not watch this connection for writing, and does not know a new
    // one at all; waking it makes Poll build its list again.
    if (!c->out.empty()) Wake();
    return 0;
}

// Call with the mutex held; the table owns the result. The connection is not marked accepted, so
// neither the time limits nor MakeRoom close it.
SipTransport::Connection* SipTransport::OpenConnection(const std::string& ip, int port) {
    if (!MakeRoom()) return nullptr;
    sockaddr_in to;
    if (!ToAddress(ip, port, &to)) return nullptr;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    int r = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    // EINPROGRESS is the usual outcome on a non-blocking socket; ServeConnection learns later how
    // the connect ended.
    if (r != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return nullptr;
    }
    auto c = std::make_unique<Connection>();
    c->id = nextConnection_++;
    c->fd = fd;
    c->ip = ip;
    c->port = port;
    c->connecting = r != 0;
    Connection* raw = c.get();
    connections_[c->id] = std::move(c);
    return raw;
}

// May erase an entry, so no iterator or Connection pointer may be kept across the call.
bool SipTransport::MakeRoom() {
    if (connections_.size() < kMaxConnections) return true;
    // Peers that never got a session could otherwise hold every slot for the idle limit, and
    // again after each reconnect, keeping the platform and our own requests out.
    auto idlest = connections_.end();
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        const Connection& c = *it->second;
        if (!c.accepted || c.inSession) continue;
        // On equal times the first one found stays chosen, which is the lowest id and so the
        // oldest connection.
        if (idlest == connections_.end() || c.lastMessageMs < idlest->second->lastMessageMs) {
            idlest = it;
        }
    }
    if (idlest == connections_.end()) return false;
    OutputDebugStringA(
        "\r\nSipStack--->TCP connections full, the idlest one without session closed.\r\n");
    connections_.erase(idlest);
    return true;
}

// False means the connection is broken. A full socket buffer counts as success: if 600 of 1000
// bytes are taken, the other 400 stay in out until the socket is writable.
bool SipTransport::Flush(Connection& c) {
    while (!c.out.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default.
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.out.erase(0, static_cast<size_t>(n));
    }
    return true;
}

void SipTransport::SetConnectionLimits(int requestMs, int idleMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    requestLimitMs_ = requestMs;
    idleLimitMs_ = idleMs;
}

// The mark is never taken back. It lifts the idle limit only; the limit for an incomplete message
// still applies.
void SipTransport::MarkSession(int connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = connections_.find(connection);
    if (it != connections_.end()) it->second->inSession = true;
}

// Must use the same limits as CloseExpiredConnections: one counted only here would make Poll
// return at once over and over. With both limits at 32000, a last message at 100000 and a partial
// one since 110000, the result is 132000.
long long SipTransport::NextConnectionDeadline() const {
    long long best = 0;
    for (const auto& entry : connections_) {
        const Connection& c = *entry.second;
        if (!c.accepted) continue;
        auto take = [&best](long long t) {
            if (best == 0 || t < best) best = t;
        };
        if (c.partialSinceMs != 0) take(c.partialSinceMs + requestLimitMs_);
        if (!c.inSession) take(c.lastMessageMs + idleLimitMs_);
    }
    return best;
}

void SipTransport::CloseExpiredConnections(long long nowMs) {
    for (auto it = connections_.begin(); it != connections_.end();) {
        const Connection& c = *it->second;
        bool slow =
            c.accepted && c.partialSinceMs != 0 && nowMs >= c.partialSinceMs + requestLimitMs_;
        // Reaching the limit exactly counts as expired, so a wait that ends right on the deadline
        // closes the connection and does not start another wait of zero.
        bool idle = c.accepted && !c.inSession && nowMs >= c.lastMessageMs + idleLimitMs_;
        if (slow || idle) {
            OutputDebugStringA(
                slow ? "\r\nSipStack--->TCP message incomplete too long, connection closed.\r\n"
                     : "\r\nSipStack--->TCP connection without session idle, closed.\r\n");
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

// For one thread only: the lists and the datagram buffer are members used without a guard while
// poll waits.
void SipTransport::Poll(int timeoutMs, std::vector<SipPacket>* packets) {
    packets->clear();
    std::vector<pollfd>& fds = pollFds_;
    std::vector<int>& ids = pollIds_;
    fds.clear();
    ids.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        long long deadline = NextConnectionDeadline();
        if (deadline != 0) {
            // A passed deadline gives a wait of 0. At time 100000 with a deadline of 132000, a
            // time-out of -1 becomes 32000 while one of 500 stays.
            long long ms = std::max(0LL, deadline - SteadyMs());
            if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = static_cast<int>(ms);
        }
        // The wake descriptor must stay first, as the loop below starts at 1. Id 0 marks a
        // descriptor that is no connection.
        fds.push_back({wake_, POLLIN, 0});
        ids.push_back(0);
        if (socket_ >= 0) {
            fds.push_back({socket_, POLLIN, 0});
            ids.push_back(0);
        }
        for (auto& entry : connections_) {
            Connection& c = *entry.second;
            short events = POLLIN;
            // Asked for only when something waits: an idle socket is nearly always writable, and
            // poll would never sleep.
            if (c.connecting || !c.out.empty()) events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            ids.push_back(c.id);
        }
    }
    // The mutex is free during the wait, so connections may come and go; the results below are
    // matched against the current state.
    int ready = ::poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : timeoutMs);
    std::lock_guard<std::mutex> lock(mutex_);
    // A time-out or an interrupted wait; packets stays empty.
    if (ready <= 0) {
        CloseExpiredConnections(SteadyMs());
        return;
    }
    if (fds[0].revents & POLLIN) {
        uint64_t count = 0;
        while (::read(wake_, &count, sizeof(count)) > 0) {
        }
    }
    for (size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        if (ids[i] == 0) {
            if (fds[i].fd != socket_) continue;  // closed meanwhile
            if (protocol_ == IPPROTO_UDP) {
                // The error queue has to be emptied, or poll would keep reporting POLLERR at once.
                if (fds[i].revents & POLLERR) ReadRefusals(packets);
                ReadDatagrams(packets);
            } else {
                AcceptConnections();
            }
            continue;
        }
        // The entry may be gone through a Send on another thread or a MakeRoom earlier in this
        // loop. Ids count upwards, so an old one does not lead to a newer connection.
        auto it = connections_.find(ids[i]);
        if (it == connections_.end()) continue;
        // Messages cut from the stream before the failure are already in packets and are still
        // delivered.
        if (!ServeConnection(*it->second, fds[i].revents, packets)) connections_.erase(it);
    }
    // Runs after the reading, so a message that arrived just in time still counts.
    CloseExpiredConnections(SteadyMs());
}

void SipTransport::ReadDatagrams(std::vector<SipPacket>* out) {
    // Allocated once and reused. Bytes of an earlier, longer datagram stay behind the new one, so
    // only the first n bytes count.
    if (datagram_.size() != kMaxDatagram + 1) datagram_.assign(kMaxDatagram + 1, '\0');
    std::string& buffer = datagram_;
    for (int i = 0; i < kMaxDatagramsPerPoll; ++i) {
        sockaddr_in from;
        socklen_t len = sizeof(from);
        ssize_t n = ::recvfrom(socket_, &buffer[0], buffer.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &len);
        // A refusal also surfaces once as the error of an ordinary receive; returning here would
        // leave the datagrams behind it for the next turn.
        if (n < 0 && errno == ECONNREFUSED) continue;  // told by ReadRefusals
        if (n < 0) return;
        // An empty datagram is legal in UDP and does not mean the end, as it would over TCP.
        if (n == 0) continue;
        // A lone CRLF is a keep-alive ping and carries no message.
        if (n <= 4 && buffer.find_first_not_of("\r\n", 0) >= static_cast<size_t>(n)) continue;
        SipPacket p;
        p.data.assign(buffer.data(), static_cast<size_t>(n));
        p.ip = IpText(from);
        p.port = ntohs(from.sin_port);
        out->push_back(std::move(p));
    }
}

void SipTransport::ReadRefusals(std::vector<SipPacket>* out) {
    for (int i = 0; i < kMaxDatagramsPerPoll; ++i) {
        // One byte is enough: the content of the refused datagram is cut off, only its destination
        // and the error are used.
        char byte;
        iovec io{&byte, 1};
        sockaddr_in to;
        char control[512];
        msghdr message{};
        message.msg_name = &to;
        message.msg_namelen = sizeof(to);
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        // Reading the error queue does not block; it fails once the queue is empty, which ends the
        // loop.
        if (::recvmsg(socket_, &message, MSG_ERRQUEUE) < 0) return;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
            const auto* error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
            // Other errors, such as an unreachable host, are taken off the queue without being
            // reported.
            if (error->ee_origin != SO_EE_ORIGIN_ICMP || error->ee_errno != ECONNREFUSED) continue;
            // The address is where the refused datagram went.
            SipPacket p;
            p.ip = IpText(to);
            p.port = ntohs(to.sin_port);
            p.refused = true;
            out->push_back(std::move(p));
        }
    }
}

void SipTransport::AcceptConnections() {
    for (;;) {
        sockaddr_in from;
        socklen_t len = sizeof(from);
        int fd = ::accept4(socket_, reinterpret_cast<sockaddr*>(&from), &len,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        std::string ip = IpText(from);
        size_t fromThere = 0;
        for (const auto& entry : connections_) {
            if (entry.second->accepted && entry.second->ip == ip) ++fromThere;
        }
        // The share is checked first, so an address that already has 16 connections is refused
        // before MakeRoom can close another peer's connection for it.
        if (fromThere >= kMaxConnectionsPerAddress || !MakeRoom()) {
            OutputDebugStringA("\r\nSipStack--->too many TCP connections, one refused.\r\n");
            ::close(fd);
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->id = nextConnection_++;
        c->fd = fd;
        c->ip = ip;
        c->port = ntohs(from.sin_port);
        c->accepted = true;
        // The accept counts as a message, so a peer that never sends anything reaches the idle
        // limit too.
        c->lastMessageMs = SteadyMs();
        connections_[c->id] = std::move(c);
    }
}

bool SipTransport::ServeConnection(Connection& c, short revents, std::vector<SipPacket>* out) {
    if (c.connecting && (revents & (POLLOUT | POLLERR | POLLHUP))) {
        int error = 0;
        socklen_t len = sizeof(error);
        // Becoming writable does not prove that the connect succeeded; SO_ERROR tells.
        getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &len);
        if (error != 0) return false;
        c.connecting = false;
    }
    if ((revents & POLLOUT) && !c.connecting && !Flush(c)) return false;
    // Read on a hang-up or error as well: data that came before it is still returned, then 0 or
    // the error ends the connection.
    if (revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[kReadChunk];
        ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), 0);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.framer.Append(buffer, static_cast<size_t>(n));
        std::string message;
        for (;;) {
            // One read can complete several messages, or none.
            SipStreamFramer::Result r = c.framer.Next(&message);
            if (r == SipStreamFramer::Result::kNeedMore) break;
            if (r == SipStreamFramer::Result::kError) {
                OutputDebugStringA(
                    "\r\nSipStack--->unframeable TCP stream, connection closed.\r\n");
                // Once the framing is lost, the start of the next message cannot be found.
                return false;
            }
            c.lastMessageMs = SteadyMs();
            c.partialSinceMs = 0;
            SipPacket p;
            p.data = std::move(message);
            p.ip = c.ip;
            p.port = c.port;
            p.connection = c.id;
            out->push_back(std::move(p));
        }
        if (c.framer.Buffered() == 0) {
            // The time is set only when the remainder first appears, so a trickle of bytes does
            // not extend the limit. Incomplete since 100000 with more bytes at 120000, it still
            // expires at 132000 under a limit of 32000.
            c.partialSinceMs = 0;
        } else if (c.partialSinceMs == 0) {
            c.partialSinceMs = SteadyMs();
        }
    }
    return true;
}

// Takes no lock, as Send calls it with the mutex held. A wake before poll starts is not lost: the
// descriptor stays readable until Poll reads it.
void SipTransport::Wake() {
    uint64_t one = 1;
    if (wake_ >= 0) {
        // The result can be ignored: a full counter refuses the write but is readable, so the
        // poller wakes anyway.
        ssize_t n = ::write(wake_, &one, sizeof(one));
        (void)n;
    }
}

// Bytes still queued are dropped. The wake descriptor stays open until the destructor, so Listen
// can follow.
void SipTransport::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.clear();
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

bool SipTransport::LocalAddressFor(const std::string& destination, std::string* local) {
    sockaddr_in to;
    if (!ToAddress(destination, 9, &to) || to.sin_addr.s_addr == htonl(INADDR_ANY)) return false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connecting a datagram socket only picks the route; nothing is sent.
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
    sockaddr_in from;
    socklen_t len = sizeof(from);
    ok = ok && getsockname(fd, reinterpret_cast<sockaddr*>(&from), &len) == 0;
    ::close(fd);
    // On failure the caller's string is left as it was.
    if (ok) *local = IpText(from);
    return ok;
}

bool SipTransport::GuessLocalAddress(std::string* local) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    std::string loopback;
    for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        // Some interfaces have no address at all, so the null check must come first.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP)) continue;
        std::string ip = IpText(*reinterpret_cast<sockaddr_in*>(i->ifa_addr));
        if (i->ifa_flags & IFF_LOOPBACK) {
            if (loopback.empty()) loopback = ip;
            continue;
        }
        *local = ip;
        freeifaddrs(list);
        return true;
    }
    freeifaddrs(list);
    if (loopback.empty()) return false;
    *local = loopback;
    return true;
}

}  // namespace kvsip
