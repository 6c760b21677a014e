#include "Transport/Flumen/RtpStreamAssembler.h"

#include <cstdio>
#include <cstring>

#include "Platform/Rtp/RtpPacket.h"
#include "Platform/Win/DebugOutput.h"
#include "Transport/Flumen/AvTransLog.h"

namespace {

bool IsRtpStart(uint8_t b) { return b == 0x80 || b == 0x90 || b == 0xA0; }

size_t ReadLength(const uint8_t* p) { return (static_cast<size_t>(p[0]) << 8) | p[1]; }

// A length the packet buffer can hold and that can be a packet at all.
bool IsPlausibleLength(size_t length) {
    return length >= RtpStreamAssembler::kMinPacket &&
           length <= RtpStreamAssembler::kPacketBufferSize;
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
    while (fill_ >= 3 && !(IsPlausibleLength(ReadLength(Front())) && IsRtpStart(Front()[2]))) {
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

    RtpPacket packet;
    while (fill_ >= kMinFill) {
        if (fill_ <= kPacketBufferSize && pending_ == 0) {
            // A peer may send one packet without its length.
            if (packet.Parse(Front(), fill_) == RtpParseResult::kOk) {
                deliver_(packet);
                Reset();
                return;
            }
            OutputDebugStringA("Parsing error.\n");
        }
        if (pending_ == 0) {
            pending_ = ReadLength(Front());
            Consume(2);
            if (!IsPlausibleLength(pending_)) {
                Resynchronise();
                continue;
            }
        }
        if (pending_ > fill_) return;
        if (!IsRtpStart(Front()[0])) {
            pending_ = ReadLength(Front());
            Consume(2);
            char text[64];
            std::snprintf(text, sizeof(text), "[c]Get Packet Length：%zu,%zu\n", pending_, fill_);
            OutputDebugStringA(text);
            if (!IsPlausibleLength(pending_)) {
                Resynchronise();
                continue;
            }
            if (pending_ > fill_) return;
        }
        const size_t length = pending_;
        std::memcpy(packet_.get(), Front(), length);
        Consume(length);
        pending_ = 0;
        if (packet.Parse(packet_.get(), length) == RtpParseResult::kOk) {
            deliver_(packet);
        } else {
            AvTransLog(2, "Parsing error2.");
        }
    }
}
