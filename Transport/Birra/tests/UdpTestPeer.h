/*
 * Gives a test one end of real UDP traffic. The constructor binds the socket, so port() can go to
 * the code under test at once, and Receive waits for what arrives there. The object owns its
 * descriptor and closes it, which is why copying is ruled out.
 */
#pragma once
// A plain UDP socket on a free port of a loopback address, for tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class UdpTestPeer {
public:
    explicit UdpTestPeer(const char* ip = "127.0.0.1") : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        inet_pton(AF_INET, ip, &sa.sin_addr);
        // sin_port is still 0 here, so the system picks a free port; getsockname then reads back
        // which one.
        bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        socklen_t len = sizeof(sa);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
    }
    ~UdpTestPeer() { close(fd_); }
    UdpTestPeer(const UdpTestPeer&) = delete;
    UdpTestPeer& operator=(const UdpTestPeer&) = delete;

    uint16_t port() const { return port_; }
    int fd() const { return fd_; }

    void SendTo(uint16_t port, const std::string& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }

    // One datagram, or false after the timeout; `fromPort` gets the sender's port.
    bool Receive(std::string& bytes, uint16_t* fromPort = nullptr, int timeoutMs = 10000) const {
        pollfd p{fd_, POLLIN, 0};
        // poll gives 0 on timeout and -1 on failure, and both end as false. Without it recvfrom
        // would block for as long as nothing came.
        if (poll(&p, 1, timeoutMs) != 1) return false;
        char buf[65536];
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        const ssize_t n =
            recvfrom(fd_, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) return false;
        // The explicit length keeps zero bytes, and an empty datagram yields an empty string with
        // true.
        bytes.assign(buf, static_cast<size_t>(n));
        if (fromPort) *fromPort = ntohs(from.sin_port);
        return true;
    }

private:
    int fd_;
    uint16_t port_ = 0;
};
