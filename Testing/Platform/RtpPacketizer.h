#pragma once
// RTP packets of one media stream (RFC 3550): a 12-byte header without CSRCs (and, on demand,
// one header-extension word), one sequence space per stream, every packet of a frame with the
// frame's 90 kHz timestamp and the marker on the frame's last packet.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvtest {

class RtpPacketizer {
public:
    static constexpr std::size_t kHeaderSize = 12;
    // Profile 0, length 1, one 32-bit word.
    static constexpr std::size_t kExtensionSize = 8;
    // Payload per packet: the receivers' packet buffers take 1600 bytes.
    static constexpr std::size_t kMaxPayload = 1400;
    static constexpr uint8_t kPsPayloadType = 96;

    explicit RtpPacketizer(uint32_t ssrc, uint8_t payloadType = kPsPayloadType,
                           uint16_t firstSequence = 1);

    // From now on each packet carries one extension word holding its payload length, least
    // significant byte first, as the platform's media servers send recordings.
    void CarryLengthExtension(bool on) { lengthExtension_ = on; }

    std::vector<std::vector<uint8_t>> Packetize(const uint8_t* frame, std::size_t size,
                                                uint32_t timestamp);

private:
    const uint32_t ssrc_;
    const uint8_t payloadType_;
    uint16_t sequence_;
    bool lengthExtension_ = false;
};

}  // namespace kvtest
