#pragma once

#include <cstddef>
#include <cstdint>

// The first bytes the transport's own RTP packets start with: version 2, with or without the
// extension, or the marker-padded form.
inline bool IsRtpStart(uint8_t b) { return b == 0x80 || b == 0x90 || b == 0xA0; }

// Where the packet of a datagram starts, behind any bytes before it; `len` when nowhere.
inline size_t FindRtpStart(const uint8_t* bytes, size_t len) {
    size_t pos = 0;
    while (pos < len && !IsRtpStart(bytes[pos])) ++pos;
    return pos;
}

// The SSRC of the packet that starts at `packet`, read in place from its 12-byte fixed header.
inline uint32_t ReadRtpSsrc(const uint8_t* packet) {
    return (static_cast<uint32_t>(packet[8]) << 24) | (static_cast<uint32_t>(packet[9]) << 16) |
           (static_cast<uint32_t>(packet[10]) << 8) | packet[11];
}
