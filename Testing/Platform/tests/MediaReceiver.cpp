/*
 * Connects a socket to the media port on the local host, sends the hello as its first bytes and
 * then reads RTP from it. ReadFrame collects what ReadPacket returns, and ReadPacket takes either
 * one datagram or, over TCP, a length and that many bytes through ReadExactly. Reads wait in
 * Readable, so a timeout limits a single wait and not a whole packet or frame. The object owns the
 * descriptor from a successful Open until its destructor.
 */
#include "Testing/Platform/tests/MediaReceiver.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvtest {
namespace {

// Also true on a hang-up or socket error, which poll reports unasked; the recv that follows tells
// these apart from data.
bool Readable(int fd, std::chrono::milliseconds timeout) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, static_cast<int>(timeout.count())) == 1;
}

}  // namespace

std::string MediaReceiver::Hello(uint32_t ssrc) {
    // The SSRC is written as a signed number: 100000001 stays as it is, while 0xFFFFFFFF becomes
    // -1.
    return "{SSRC:NOVU}///" + std::to_string(static_cast<int32_t>(ssrc)) + "///";
}

std::unique_ptr<MediaReceiver> MediaReceiver::Open(bool tcp, int mediaPort,
                                                   const std::string& hello) {
    const int fd = socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(mediaPort));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (!tcp) {
        // Asks for 4 MiB, because datagrams that find the receive buffer full are lost.
        const int buffer = 4 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    }
    // On a UDP socket connect just fixes the peer, so send and recv need no address. MSG_NOSIGNAL
    // turns a closed peer into an error instead of a SIGPIPE that would end the test program.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) != 0 ||
        send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(hello.size())) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<MediaReceiver>(new MediaReceiver(fd, tcp));
}

MediaReceiver::~MediaReceiver() { close(fd_); }

bool MediaReceiver::ReadExactly(uint8_t* data, std::size_t size,
                                std::chrono::milliseconds timeout) {
    std::size_t got = 0;
    while (got < size) {
        if (!Readable(fd_, timeout)) {
            return false;
        }
        // TCP may hand over any part of the bytes asked for, so the loop goes on from what it has.
        const ssize_t n = recv(fd_, data + got, size - got, 0);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool MediaReceiver::ReadPacket(RtpView* packet, std::chrono::milliseconds timeout) {
    std::vector<uint8_t> bytes(2048);
    if (tcp_) {
        uint8_t length[2];
        if (!ReadExactly(length, 2, timeout)) {
            return false;
        }
        // Bytes 0x05 0x78 give 1400.
        bytes.resize(static_cast<std::size_t>(length[0]) << 8 | length[1]);
        if (!ReadExactly(bytes.data(), bytes.size(), timeout)) {
            return false;
        }
    } else {
        if (!Readable(fd_, timeout)) {
            return false;
        }
        const ssize_t n = recv(fd_, bytes.data(), bytes.size(), 0);
        if (n <= 0) {
            return false;
        }
        bytes.resize(static_cast<std::size_t>(n));
    }
    return ParseRtp(bytes.data(), bytes.size(), packet);
}

bool MediaReceiver::ReadFrame(ReceivedFrame* frame, std::chrono::milliseconds timeout) {
    *frame = ReceivedFrame();
    RtpView packet;
    while (ReadPacket(&packet, timeout)) {
        frame->timestamp = packet.timestamp;
        frame->data.insert(frame->data.end(), packet.payload.begin(), packet.payload.end());
        frame->packets.push_back(packet);
        if (packet.marker) {
            return true;
        }
    }
    // The frame keeps the packets read before the failure.
    return false;
}

bool MediaReceiver::SendPacket(const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> bytes;
    if (tcp_) {
        bytes = {static_cast<uint8_t>(packet.size() >> 8), static_cast<uint8_t>(packet.size())};
    }
    bytes.insert(bytes.end(), packet.begin(), packet.end());
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

bool MediaReceiver::WaitForClose(std::chrono::milliseconds timeout) {
    uint8_t byte = 0;
    // recv gives 0 at an orderly close; a byte still waiting to be read gives 1 and so false.
    return Readable(fd_, timeout) && recv(fd_, &byte, 1, 0) == 0;
}

}  // namespace kvtest
