#pragma once
// Cuts a frame into the transport's RTP packets: a 20-byte header (0x90, one extension
// word) and chunks of 1400 bytes (TCP, each packet behind its 2-byte length) or 1440 bytes
// (UDP). One sequence and one timestamp counter per transport, shared by its sessions.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class RtpPacketizer {
public:
    enum class Framing { kTcp, kUdp };

    static constexpr int kHeaderSize = 20;
    static constexpr int kTcpChunk = 1400;
    static constexpr int kUdpChunk = 1440;
    static constexpr uint32_t kTimestampStep = 3600;
    static constexpr int kDefaultPayloadType = 96;
    // Nothing is sent for a refused payload type; the caller learns it from this code.
    static constexpr long kErrPayloadType = -7993;

    // Sends one packet (for TCP with its length in front); its result is the frame's result
    // when it is the last.
    using Sink = std::function<long(const char* packet, int len)>;

    explicit RtpPacketizer(Framing framing);
    RtpPacketizer(const RtpPacketizer&) = delete;
    RtpPacketizer& operator=(const RtpPacketizer&) = delete;

    // Under the send lock. The extension word is `extension` on TCP and each packet's payload
    // length on UDP, stored least significant byte first.
    long SendFrame(const char* data, int len, int ssrc, int payloadType, int extension,
                   const Sink& sink);
    // A negative type is 96; only the low byte counts; 72, 73 and 128 or more are refused.
    static bool AcceptPayloadType(int payloadType, uint8_t& wireType);

private:
    const Framing framing_;
    const int chunk_;
    const int prefix_;
    std::mutex sendLock_;
    uint16_t sequence_ = 0;     // guarded by sendLock_
    uint32_t timestamp_ = 0;    // guarded by sendLock_
    std::vector<char> packet_;  // guarded by sendLock_
};
