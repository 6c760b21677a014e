/*
 * Cuts a media frame into RTP packets with header fields in network byte order. The sequence
 * number runs on from one Packetize call to the next, so the frames of a stream go through one
 * object in sending order.
 */
#include "Testing/Platform/RtpPacketizer.h"

#include <algorithm>

namespace kvtest {

RtpPacketizer::RtpPacketizer(uint32_t ssrc, uint8_t payloadType, uint16_t firstSequence)
    : ssrc_(ssrc), payloadType_(payloadType & 0x7F), sequence_(firstSequence) {}

std::vector<std::vector<uint8_t>> RtpPacketizer::Packetize(const uint8_t* frame, std::size_t size,
                                                           uint32_t timestamp) {
    std::vector<std::vector<uint8_t>> packets;
    std::size_t offset = 0;
    // The body runs at least once, so an empty frame still yields one packet, header only and with
    // the marker. A frame of 3000 bytes gives payloads of 1400, 1400 and 200, the marker on the
    // third.
    do {
        const std::size_t chunk = std::min(kMaxPayload, size - offset);
        const bool last = offset + chunk == size;
        const std::size_t header = kHeaderSize + (lengthExtension_ ? kExtensionSize : 0);
        std::vector<uint8_t> packet(header + chunk);
        packet[0] = lengthExtension_ ? 0x90 : 0x80;  // version 2, the extension bit
        packet[1] = static_cast<uint8_t>((last ? 0x80 : 0x00) | payloadType_);
        packet[2] = static_cast<uint8_t>(sequence_ >> 8);
        packet[3] = static_cast<uint8_t>(sequence_);
        packet[4] = static_cast<uint8_t>(timestamp >> 24);
        packet[5] = static_cast<uint8_t>(timestamp >> 16);
        packet[6] = static_cast<uint8_t>(timestamp >> 8);
        packet[7] = static_cast<uint8_t>(timestamp);
        packet[8] = static_cast<uint8_t>(ssrc_ >> 24);
        packet[9] = static_cast<uint8_t>(ssrc_ >> 16);
        packet[10] = static_cast<uint8_t>(ssrc_ >> 8);
        packet[11] = static_cast<uint8_t>(ssrc_);
        if (lengthExtension_) {
            // Bytes 12 to 14 keep the zeros the vector was built with. A chunk of 1400 (0x578) is
            // then written as 78 05 00 00.
            packet[15] = 1;  // one word, after a profile of 0
            for (int i = 0; i < 4; ++i) packet[16 + i] = static_cast<uint8_t>(chunk >> (8 * i));
        }
        std::copy(frame + offset, frame + offset + chunk, packet.begin() + header);
        packets.push_back(std::move(packet));
        // Wraps from 65535 to 0, as RTP sequence numbers do.
        ++sequence_;
        offset += chunk;
    } while (offset < size);
    return packets;
}

}  // namespace kvtest
