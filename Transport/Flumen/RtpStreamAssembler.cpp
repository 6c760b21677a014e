#include "Transport/Flumen/RtpStreamAssembler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/Rtp/RtpPacket.h"
#include "Platform/Win/DebugOutput.h"
#include "Transport/Flumen/AvTransLog.h"
#include "Transport/Flumen/RtpStart.h"

namespace {

// Any version-2 first byte: CSRCs and padding are as valid as the transport's own 0x90.
bool IsRtpVersion2(uint8_t b) { return (b >> 6) == 2; }

size_t ReadLength(const uint8_t* p) { return (static_cast<size_t>(p[0]) << 8) | p[1]; }

// A length the packet buffer can hold and that can be a packet at all.
bool IsPlausibleLength(size_t length) {
    return length >= RtpStreamAssembler::kMinPacket &&
           length <= RtpStreamAssembler::kPacketBufferSize;
}

// Where, behind an unframed packet at `p`, the next packet of the same SSRC begins, framed or
// not; 0 when not within `n` bytes. An unframed packet carries no length: only what follows
// it shows where it ends.
size_t FindNextStart(const uint8_t* p, size_t n, uint32_t ssrc) {
    constexpr size_t kMin = RtpStreamAssembler::kMinPacket;
    constexpr size_t kFraming = RtpStreamAssembler::kFramingSize;
    for (size_t k = kMin; k + kMin <= n; ++k) {
        if (IsRtpVersion2(p[k]) && ReadRtpSsrc(p + k) == ssrc) return k;
        if (k + kFraming + kMin <= n && IsPlausibleLength(ReadLength(p + k)) &&
            IsRtpVersion2(p[k + kFraming]) && ReadRtpSsrc(p + k + kFraming) == ssrc) {
            return k;
        }
    }
    return 0;
}

}  // namespace

RtpStreamAssembler::RtpStreamAssembler(Deliver deliver)
    : deliver_(std::move(deliver)),
      buffer_(new uint8_t[kBufferSize]),
      packet_(new uint8_t[kPacketBufferSize]) {}

RtpStreamAssembler::~RtpStreamAssembler() = default;

void RtpStreamAssembler::Consume(size_t n) {
    begin_ += n;
    fill_ -= n;
    if (fill_ == 0) begin_ = 0;
}

void RtpStreamAssembler::Reset() {
    begin_ = 0;
    fill_ = 0;
    pending_ = 0;
}

void RtpStreamAssembler::Resynchronise() {
    char text[64];
    std::snprintf(text, sizeof(text), "[c]Packet length out of step: %zu\n", pending_);
    OutputDebugStringA(text);
    while (fill_ >= 3 && !(IsPlausibleLength(ReadLength(Front())) && IsRtpVersion2(Front()[2]))) {
        Consume(1);
    }
    pending_ = 0;
}

void RtpStreamAssembler::Push(const char* data, int len) {
    if (data == nullptr || len <= 0) return;
    const size_t size = static_cast<size_t>(len);
    if (fill_ + size > kBufferSize) {
        OutputDebugStringA("超出缓冲区范围\n");
        Reset();
        return;
    }
    if (begin_ + fill_ + size > kBufferSize) {
        std::memmove(buffer_.get(), Front(), fill_);
        begin_ = 0;
    }
    std::memcpy(buffer_.get() + begin_ + fill_, data, size);
    fill_ += size;
    while (TakeNext()) {
    }
}

// A peer may send a packet without its length. Its end shows only when the next packet of its
// SSRC follows; a packet cut between two reads is not taken for a whole one.
RtpStreamAssembler::Unframed RtpStreamAssembler::TakeUnframed() {
    if (fill_ < kMinPacket) return Unframed::kWait;
    // Beyond this a packet that fits the packet buffer would have shown its end.
    constexpr size_t kReach = kPacketBufferSize + kFramingSize + kMinPacket;
    const size_t end = FindNextStart(Front(), std::min(fill_, kReach), ReadRtpSsrc(Front()));
    if (end == 0) return fill_ < kReach ? Unframed::kWait : Unframed::kNotAPacket;
    RtpPacket packet;
    if (end > kPacketBufferSize || packet.Parse(Front(), end) != RtpParseResult::kOk) {
        return Unframed::kNotAPacket;
    }
    deliver_(packet);
    Consume(end);
    return Unframed::kTaken;
}

bool RtpStreamAssembler::TakeNext() {
    if (pending_ == 0) {
        if (fill_ < kFramingSize) return false;
        // A framed stream leads with a length, whose first byte is never a packet start.
        if (IsRtpVersion2(Front()[0])) {
            switch (TakeUnframed()) {
                case Unframed::kTaken:
                    return true;
                case Unframed::kWait:
                    return false;
                case Unframed::kNotAPacket:
                    OutputDebugStringA("Parsing error.\n");
                    break;
            }
        }
        pending_ = ReadLength(Front());
        Consume(kFramingSize);
        if (!IsPlausibleLength(pending_)) {
            Resynchronise();
            return true;
        }
    }
    if (pending_ > fill_) return false;
    if (!IsRtpVersion2(Front()[0])) {
        // Out of step: the bytes where a packet should start are read as its length.
        pending_ = ReadLength(Front());
        Consume(kFramingSize);
        char text[64];
        std::snprintf(text, sizeof(text), "[c]Get Packet Length：%zu,%zu\n", pending_, fill_);
        OutputDebugStringA(text);
        if (!IsPlausibleLength(pending_)) {
            Resynchronise();
            return true;
        }
        if (pending_ > fill_) return false;
    }
    const size_t length = pending_;
    std::memcpy(packet_.get(), Front(), length);
    Consume(length);
    pending_ = 0;
    RtpPacket packet;
    if (packet.Parse(packet_.get(), length) == RtpParseResult::kOk) {
        deliver_(packet);
    } else {
        AvTransLog(2, "Parsing error2.");
    }
    return true;
}
