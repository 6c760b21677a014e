/*
 * Decodes a datagram's RTP header into an RtpView and copies the bytes behind it as the payload.
 */
#include "Testing/Platform/RtpView.h"

namespace kvtest {

bool ParseRtp(const uint8_t* data, std::size_t size, RtpView* packet) {
    constexpr std::size_t kFixedHeader = 12;
    if (size < kFixedHeader) {
        return false;
    }
    packet->version = data[0] >> 6;
    packet->payloadType = data[1] & 0x7F;
    packet->marker = (data[1] & 0x80) != 0;
    packet->sequence = static_cast<uint16_t>(data[2] << 8 | data[3]);
    packet->timestamp =
        static_cast<uint32_t>(data[4]) << 24 | data[5] << 16 | data[6] << 8 | data[7];
    packet->ssrc = static_cast<uint32_t>(data[8]) << 24 | data[9] << 16 | data[10] << 8 | data[11];
    // The low four bits count CSRCs of four bytes each: two of them end the header at byte 20.
    std::size_t header = kFixedHeader + 4 * (data[0] & 0x0F);
    if ((data[0] & 0x10) != 0) {
        // The extension: a profile word, then its length in 32-bit words.
        if (header + 4 > size) {
            return false;
        }
        // Without CSRCs, a length of 1 moves the end from 12 to 20. The announced length is
        // untrusted until the check below.
        header += 4 + 4 * static_cast<std::size_t>(data[header + 2] << 8 | data[header + 3]);
    }
    // Equality passes and gives an empty payload. On failure here the header fields are already
    // overwritten, so read the packet only after true.
    if (header > size) {
        return false;
    }
    packet->payload.assign(data + header, data + size);
    return true;
}

}  // namespace kvtest
