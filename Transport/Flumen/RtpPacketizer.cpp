/*
 * Cuts a frame into chunks, builds each packet in one reused buffer and passes it to the sink
 * before the next overwrites it. The send lock is held through the whole frame, sink calls
 * included, so frames of different sessions never interleave, and a sink must not call SendFrame
 * on the same object.
 */
#include "Transport/Flumen/RtpPacketizer.h"

#include <cstring>

namespace {

constexpr uint8_t kFirstByte = 0x90;  // version 2, extension, no padding, no CSRC

void PutBe16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v >> 8);
    p[1] = static_cast<char>(v);
}

void PutBe32(char* p, uint32_t v) {
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
}

// The receivers read the word as it lies in memory, as the platform's peers write it.
void PutLe32(char* p, uint32_t v) {
    p[0] = static_cast<char>(v);
    p[1] = static_cast<char>(v >> 8);
    p[2] = static_cast<char>(v >> 16);
    p[3] = static_cast<char>(v >> 24);
}

}  // namespace

RtpPacketizer::RtpPacketizer(Framing framing)
    : framing_(framing),
      chunk_(framing == Framing::kTcp ? kTcpChunk : kUdpChunk),
      prefix_(framing == Framing::kTcp ? 2 : 0),
      packet_(static_cast<size_t>(prefix_ + kHeaderSize + chunk_)) {}

bool RtpPacketizer::AcceptPayloadType(int payloadType, uint8_t& wireType) {
    const int low = (payloadType < 0 ? kDefaultPayloadType : payloadType) & 0xff;
    // 128 and above would run into the marker bit; 72 and 73 with the marker set would read as the
    // RTCP types 200 and 201.
    if (low >= 128 || low == 72 || low == 73) return false;
    wireType = static_cast<uint8_t>(low);
    return true;
}

long RtpPacketizer::SendFrame(const char* data, int len, int ssrc, int payloadType, int extension,
                              const Sink& sink) {
    uint8_t wireType;
    if (!AcceptPayloadType(payloadType, wireType)) return kErrPayloadType;
    if (data == nullptr || len <= 0) return 0;

    std::lock_guard<std::mutex> guard(sendLock_);
    // One step for each frame: its packets share the timestamp while the sequence number goes up
    // with each.
    timestamp_ += kTimestampStep;
    long result = 0;
    for (int offset = 0; offset < len; offset += chunk_) {
        // 3000 bytes on UDP go out as 1440, 1440 and 120, the last with the marker.
        const int size = len - offset < chunk_ ? len - offset : chunk_;
        const bool last = offset + size == len;
        ++sequence_;
        char* p = packet_.data();
        // The length leaves out its own two bytes: a full TCP chunk announces 1420.
        if (prefix_ != 0) PutBe16(p, static_cast<uint16_t>(kHeaderSize + size));
        char* h = p + prefix_;
        h[0] = static_cast<char>(kFirstByte);
        h[1] = static_cast<char>((last ? 0x80 : 0) | wireType);
        PutBe16(h + 2, sequence_);
        PutBe32(h + 4, timestamp_);
        PutBe32(h + 8, static_cast<uint32_t>(ssrc));
        PutBe16(h + 12, 0x0000);
        // The extension length counts 32-bit words: one, at offset 16.
        PutBe16(h + 14, 0x0001);
        PutLe32(h + 16, framing_ == Framing::kTcp ? static_cast<uint32_t>(extension)
                                                  : static_cast<uint32_t>(size));
        std::memcpy(h + kHeaderSize, data + offset, static_cast<size_t>(size));
        result = sink(p, prefix_ + kHeaderSize + size);
    }
    return result;
}
