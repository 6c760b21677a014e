#pragma once
// A received RTP packet (RFC 3550) read in place: the payload and extension point into the
// caller's buffer and stay valid as long as it does.
#include <cstddef>
#include <cstdint>

enum class RtpParseResult {
    kOk = 0,
    kTooShort,             // fewer than 12 bytes, or CSRCs / extension past the end
    kBadVersion,           // version other than 2
    kBadPadding,           // padding count 0 or larger than what follows the header
    kReservedPayloadType,  // marker with payload type 72 or 73: an RTCP SR or RR
};

class RtpPacket {
public:
    static constexpr size_t kFixedHeaderSize = 12;

    // On failure the packet reads as empty (every field 0, no payload).
    RtpParseResult Parse(const uint8_t* data, size_t len);

    bool HasPadding() const { return padding_; }
    bool HasExtension() const { return extension_ != nullptr; }
    int GetCsrcCount() const { return csrcCount_; }
    uint32_t GetCsrc(int index) const;
    bool HasMarker() const { return marker_; }
    uint8_t GetPayloadType() const { return payloadType_; }
    uint16_t GetSequenceNumber() const { return sequence_; }
    uint32_t GetTimestamp() const { return timestamp_; }
    uint32_t GetSsrc() const { return ssrc_; }

    uint16_t GetExtensionProfile() const { return extensionProfile_; }
    // Length of the extension data in 32-bit words, as the header announces it.
    size_t GetExtensionWords() const { return extensionWords_; }
    const uint8_t* GetExtensionData() const { return extension_; }
    // The first extension word as it lies in memory (the platform's senders write it in host
    // order), 0 without an extension or with an empty one.
    uint32_t GetFirstExtensionWord() const;

    const uint8_t* GetPayload() const { return payload_; }
    size_t GetPayloadLength() const { return payloadLength_; }
    size_t GetPaddingLength() const { return paddingLength_; }

private:
    void Clear();

    const uint8_t* header_ = nullptr;
    bool padding_ = false;
    int csrcCount_ = 0;
    bool marker_ = false;
    uint8_t payloadType_ = 0;
    uint16_t sequence_ = 0;
    uint32_t timestamp_ = 0;
    uint32_t ssrc_ = 0;
    uint16_t extensionProfile_ = 0;
    size_t extensionWords_ = 0;
    const uint8_t* extension_ = nullptr;
    const uint8_t* payload_ = nullptr;
    size_t payloadLength_ = 0;
    size_t paddingLength_ = 0;
};
