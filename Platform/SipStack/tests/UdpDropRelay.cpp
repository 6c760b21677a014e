/*
 * A background thread carries datagrams between a client and the peer through a single socket,
 * telling the direction by the sender's port. The constructor binds the socket and starts the
 * thread; the destructor wakes it through an eventfd and joins it. The two counters cover traffic
 * towards the peer and are atomic because they can be read while the thread runs.
 */
#include "Platform/SipStack/tests/UdpDropRelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace kvsiptest {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

}  // namespace

UdpDropRelay::UdpDropRelay(int peerPort, int drop) : peerPort_(peerPort), drop_(drop) {
    socket_ = socket(AF_INET, SOCK_DGRAM, 0);
    wake_ = eventfd(0, 0);
    sockaddr_in a = Loopback(0);
    bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, since Run uses the socket and the eventfd at once.
    thread_ = std::thread(&UdpDropRelay::Run, this);
}

UdpDropRelay::~UdpDropRelay() {
    uint64_t one = 1;
    ssize_t n = write(wake_, &one, sizeof(one));
    (void)n;
    // The thread must have ended before its descriptors are closed.
    thread_.join();
    close(socket_);
    close(wake_);
}

void UdpDropRelay::Run() {
    sockaddr_in peer = Loopback(peerPort_);
    sockaddr_in client;
    bool haveClient = false;
    char buffer[65536];
    for (;;) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) return;
        sockaddr_in from;
        socklen_t len = sizeof(from);
        ssize_t n =
            recvfrom(socket_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0) continue;
        // Replies go to the latest client sender; those that come before any client are discarded
        // uncounted.
        if (from.sin_port == peer.sin_port) {
            if (haveClient) {
                sendto(socket_, buffer, n, 0, reinterpret_cast<sockaddr*>(&client), sizeof(client));
            }
            continue;
        }
        client = from;
        haveClient = true;
        // With drop_ at 2, the first two datagrams are swallowed and the third is forwarded. The
        // client is already recorded by then, dropped or not.
        if (dropped_ < drop_) {
            ++dropped_;
            continue;
        }
        ++passed_;
        sendto(socket_, buffer, n, 0, reinterpret_cast<sockaddr*>(&peer), sizeof(peer));
    }
}

}  // namespace kvsiptest
