#pragma once
// One received RTP packet (RFC 3550) as the platform and its tests read it: the header fields
// and the payload behind the CSRCs and a header extension.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvtest {

struct RtpView {
    int version = 0;
    int payloadType = 0;
    bool marker = false;
    uint16_t sequence = 0;
    uint32_t timestamp = 0;
    uint32_t ssrc = 0;
    std::vector<uint8_t> payload;
};

// False when the bytes are too short for the header they announce.
bool ParseRtp(const uint8_t* data, std::size_t size, RtpView* packet);

}  // namespace kvtest
