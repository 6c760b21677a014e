#pragma once
// RTP packets as a media server (or FFmpeg) sends them: a 12-byte header, no extension.
#include <cstdint>
#include <string>

inline std::string RtpTestPacket(int ssrc, uint16_t sequence, bool marker,
                                 const std::string& payload, int payloadType = 96) {
    std::string p;
    p += '\x80';
    p += static_cast<char>((marker ? 0x80 : 0) | payloadType);
    p += static_cast<char>(sequence >> 8);
    p += static_cast<char>(sequence & 0xff);
    p += std::string("\x00\x01\x02\x03", 4);
    for (int i = 3; i >= 0; --i)
        p += static_cast<char>((static_cast<uint32_t>(ssrc) >> (8 * i)) & 0xff);
    return p + payload;
}
