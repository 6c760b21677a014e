#pragma once
// The receiving end of a platform stream in the tests: says hello with its SSRC over TCP or UDP
// and reads RTP packets (TCP: each after its 2-byte big-endian length), joined into frames by
// their marker.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Testing/Platform/RtpView.h"

namespace kvtest {

struct ReceivedFrame {
    uint32_t timestamp = 0;
    std::vector<uint8_t> data;
    std::vector<RtpView> packets;
};

class MediaReceiver {
public:
    static std::unique_ptr<MediaReceiver> Open(bool tcp, int mediaPort, const std::string& hello);
    ~MediaReceiver();
    MediaReceiver(const MediaReceiver&) = delete;
    MediaReceiver& operator=(const MediaReceiver&) = delete;

    // False when nothing came in time or the platform closed the stream.
    bool ReadPacket(RtpView* packet, std::chrono::milliseconds timeout);
    bool ReadFrame(ReceivedFrame* frame, std::chrono::milliseconds timeout);
    // One RTP packet back to the media server (TCP: after its 2-byte big-endian length).
    bool SendPacket(const std::vector<uint8_t>& packet);
    // True when the platform closed the connection (TCP) within the time.
    bool WaitForClose(std::chrono::milliseconds timeout);

    static std::string Hello(uint32_t ssrc);

private:
    MediaReceiver(int fd, bool tcp) : fd_(fd), tcp_(tcp) {}
    bool ReadExactly(uint8_t* data, std::size_t size, std::chrono::milliseconds timeout);

    int fd_;
    bool tcp_;
};

}  // namespace kvtest
