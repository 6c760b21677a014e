/*
 * Blocking socket helpers that play the remote side of a TCP connection. Listen and Accept stand
 * in for a server and Connect for a client; Send and Read then move raw bytes over the descriptor.
 * The caller closes the descriptors it is given.
 */
#pragma once
// Plain TCP sockets on loopback, for tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace tcptest {

inline int Listen(uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port lets the system pick a free one, which getsockname then reports.
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    listen(fd, 8);
    socklen_t len = sizeof(sa);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

inline int Accept(int listener) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return -1;
    return accept(listener, nullptr, nullptr);
}

inline int Connect(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline void Send(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // With MSG_NOSIGNAL a closed peer gives an error rather than a SIGPIPE that would end the
        // test process.
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Exactly n bytes, or fewer when the deadline passes or the peer closes.
inline std::string Read(int fd, size_t n, int timeoutMs = 10000) {
    std::string out;
    char buf[65536];
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1) break;
        // Asks for no more than is still missing, so bytes past n stay queued for the next Read.
        ssize_t r = recv(fd, buf, std::min(sizeof(buf), n - out.size()), 0);
        if (r <= 0) break;
        out.append(buf, static_cast<size_t>(r));
    }
    return out;
}

}  // namespace tcptest
