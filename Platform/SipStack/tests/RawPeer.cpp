/*
 * Plays a SIP peer over an IPv4 loopback socket, sending text as given and reading replies up to a
 * deadline. The constructor binds and, for TCP, connects; on failure fd_ stays -1, which Send and
 * Receive test first. A datagram counts as one message, while TCP bytes collect in framer_ until
 * it can cut one out. The free functions build a request text and pick values out of a reply.
 */
#include "Platform/SipStack/tests/RawPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <osipparser2/osip_parser.h>
#include <osipparser2/osip_port.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kvsiptest {

RawPeer::RawPeer(bool tcp, int port, const std::string& localIp) : tcp_(tcp), port_(port) {
    fd_ = ::socket(AF_INET, (tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    // The port is still 0 from the memset, so the kernel picks a free one. An address inet_pton
    // cannot read skips the bind.
    bool bound = inet_pton(AF_INET, localIp.c_str(), &a.sin_addr) == 1 &&
                 ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    // From here the struct holds the stack's address. A UDP socket is left unconnected, so Send
    // names the destination each time.
    if (!bound || (tcp && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    socklen_t len = sizeof(a);
    // Overwrites the struct with the socket's own address, the only way to learn the port the
    // kernel picked.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    localPort_ = ntohs(a.sin_port);
}

RawPeer::~RawPeer() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawPeer::Send(const std::string& data) {
    if (fd_ < 0) return false;
    // A partial TCP write counts as failure. MSG_NOSIGNAL makes writing to a closed connection
    // return an error rather than raise SIGPIPE, which would end the test program.
    if (tcp_)
        return ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(data.size());
    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port_));
    return ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to),
                    sizeof(to)) == static_cast<ssize_t>(data.size());
}

std::string RawPeer::Receive(std::chrono::milliseconds limit) {
    // One deadline for the whole call, so a message arriving in pieces does not restart the limit.
    auto end = std::chrono::steady_clock::now() + limit;
    std::string message;
    while (fd_ >= 0 && !closed_) {
        // Asked before polling, because one recv may bring two messages; the second is then
        // returned without touching the socket.
        if (tcp_ && framer_.Next(&message) == kvsip::SipStreamFramer::Result::kMessage) {
            return message;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return "";
        pollfd p = {fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
        char buffer[65536];
        ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            // For TCP, end of stream or an error ends reading for good. On UDP a zero length is
            // just an empty datagram, so the loop goes on.
            if (tcp_) closed_ = true;
            continue;
        }
        if (!tcp_) return std::string(buffer, static_cast<size_t>(n));
        framer_.Append(buffer, static_cast<size_t>(n));
    }
    return "";
}

// Messages that arrive meanwhile are read and dropped, so fetch any wanted answer first. Over UDP
// closed_ is never set and the result is false.
bool RawPeer::ClosedWithin(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!closed_ && std::chrono::steady_clock::now() < end) {
        Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now()));
    }
    return closed_;
}

std::string RawRequest(const std::string& method, int stackPort, int peerPort, bool tcp,
                       const std::string& branch, const std::string& extra,
                       const std::string& body) {
    std::string peer = "127.0.0.1:" + std::to_string(peerPort);
    return method + " sip:server@127.0.0.1:" + std::to_string(stackPort) + " SIP/2.0\r\n" +
           "Via: SIP/2.0/" + (tcp ? "TCP " : "UDP ") + peer + ";branch=z9hG4bK" + branch + "\r\n" +
           "From: <sip:peer@" + peer + ">;tag=p" + branch + "\r\n" +
           "To: <sip:server@127.0.0.1>\r\n" + "Call-ID: " + branch + "@127.0.0.1\r\n" + "CSeq: 1 " +
           method + "\r\n" + "Max-Forwards: 70\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

int StatusOf(const std::string& answer) {
    // In "SIP/2.0 404 Not Found" the prefix fills positions 0 to 7 and the code 8 to 10, hence at
    // least 11 characters.
    if (answer.compare(0, 8, "SIP/2.0 ") != 0 || answer.size() < 11) return 0;
    return std::atoi(answer.substr(8, 3).c_str());
}

std::string AnswerHeader(const std::string& answer, const char* name) {
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return "";
    std::string value;
    if (osip_message_parse(m, answer.data(), answer.size()) == 0) {
        osip_header_t* h = nullptr;
        if (osip_message_header_get_byname(m, name, 0, &h) >= 0 && h != nullptr &&
            h->hvalue != nullptr) {
            // Copied because the header text is released with the message below.
            value = h->hvalue;
        } else if (osip_strcasecmp(name, "allow") == 0) {
            osip_allow_t* allow = nullptr;
            // oSIP keeps Allow in a list of its own, which the lookup by name does not search.
            // Entries INVITE and BYE come back as "INVITE, BYE".
            for (int i = 0; osip_message_get_allow(m, i, &allow) >= 0 && allow != nullptr; ++i) {
                if (!value.empty()) value += ", ";
                value += allow->value;
            }
        }
    }
    osip_message_free(m);
    return value;
}

}  // namespace kvsiptest
