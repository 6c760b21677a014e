/*
 * Decodes an RTP packet in place. Parse checks each part against the length while it works on
 * local values, and fills the members only when nothing can fail any more, so a refused packet
 * leaves the cleared state. The getters that follow pointers read the caller's buffer, not a copy.
 */
#include "Platform/Rtp/RtpPacket.h"

#include <cstring>

namespace {

constexpr uint8_t kRtpVersion = 2;
constexpr size_t kExtensionHeaderSize = 4;

uint16_t ReadBe16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Each byte is widened before the shift: as an int, a top byte of 0x80 or more would be moved into
// the sign bit.
uint32_t ReadBe32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// With the marker bit, 72 and 73 are what the first bytes of an RTCP sender or receiver
// report (packet types 200, 201) look like.
bool IsRtcpLookalike(bool marker, uint8_t payloadType) {
    return marker && (payloadType == 72 || payloadType == 73);
}

}  // namespace

void RtpPacket::Clear() { *this = RtpPacket(); }

RtpParseResult RtpPacket::Parse(const uint8_t* data, size_t len) {
    Clear();
    if (data == nullptr || len < kFixedHeaderSize) return RtpParseResult::kTooShort;
    if ((data[0] >> 6) != kRtpVersion) return RtpParseResult::kBadVersion;

    // For example 0x91 is version 2 without padding, with an extension and one CSRC.
    const bool padding = (data[0] & 0x20) != 0;
    const bool extension = (data[0] & 0x10) != 0;
    const int csrcCount = data[0] & 0x0f;
    const bool marker = (data[1] & 0x80) != 0;
    const uint8_t payloadType = data[1] & 0x7f;
    if (IsRtcpLookalike(marker, payloadType)) return RtpParseResult::kReservedPayloadType;

    // Two CSRCs put the next part at 12 + 8 = 20.
    size_t offset = kFixedHeaderSize + 4u * static_cast<size_t>(csrcCount);
    if (offset > len) return RtpParseResult::kTooShort;

    const uint8_t* extensionData = nullptr;
    uint16_t extensionProfile = 0;
    size_t extensionWords = 0;
    if (extension) {
        if (offset + kExtensionHeaderSize > len) return RtpParseResult::kTooShort;
        extensionProfile = ReadBe16(data + offset);
        extensionWords = ReadBe16(data + offset + 2);
        offset += kExtensionHeaderSize;
        if (offset + 4 * extensionWords > len) return RtpParseResult::kTooShort;
        extensionData = data + offset;
        offset += 4 * extensionWords;
    }

    size_t paddingLength = 0;
    if (padding) {
        // The last byte counts the padding including itself: 20 bytes with a 12-byte header and a
        // last byte of 3 leave 5 of payload. The offset is at most len here, so the subtraction
        // cannot wrap.
        paddingLength = data[len - 1];
        if (paddingLength == 0 || paddingLength > len - offset) return RtpParseResult::kBadPadding;
    }

    header_ = data;
    padding_ = padding;
    csrcCount_ = csrcCount;
    marker_ = marker;
    payloadType_ = payloadType;
    sequence_ = ReadBe16(data + 2);
    timestamp_ = ReadBe32(data + 4);
    ssrc_ = ReadBe32(data + 8);
    extensionProfile_ = extensionProfile;
    extensionWords_ = extensionWords;
    extension_ = extensionData;
    payload_ = data + offset;
    payloadLength_ = len - offset - paddingLength;
    paddingLength_ = paddingLength;
    return RtpParseResult::kOk;
}

uint32_t RtpPacket::GetCsrc(int index) const {
    if (header_ == nullptr || index < 0 || index >= csrcCount_) return 0;
    return ReadBe32(header_ + kFixedHeaderSize + 4 * static_cast<size_t>(index));
}

uint32_t RtpPacket::GetFirstExtensionWord() const {
    // An extension of 0 words has a pointer but no bytes of its own to read.
    if (extension_ == nullptr || extensionWords_ == 0) return 0;
    uint32_t word;
    // Copied because the word may lie at an address not aligned for uint32_t.
    std::memcpy(&word, extension_, sizeof(word));
    return word;
}
