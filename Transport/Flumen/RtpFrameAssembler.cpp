#include "Transport/Flumen/RtpFrameAssembler.h"

#include <cstring>

#include "Platform/Rtp/RtpPacket.h"
#include "Platform/Win/DebugOutput.h"

namespace {

constexpr uint8_t kPackStartId = 0xBA;
constexpr uint8_t kFirstSoundId = 0xC0;
constexpr uint8_t kLastSoundId = 0xDF;
constexpr uint8_t kFirstVideoId = 0xE0;
constexpr uint8_t kLastVideoId = 0xEF;

uint32_t ReadTimestamp(const uint8_t* packet) {
    return (static_cast<uint32_t>(packet[4]) << 24) | (static_cast<uint32_t>(packet[5]) << 16) |
           (static_cast<uint32_t>(packet[6]) << 8) | packet[7];
}

// How far `sequence` lies ahead of `from`, negative behind, across the wrap-around.
int Distance(uint16_t sequence, uint16_t from) {
    return static_cast<int16_t>(static_cast<uint16_t>(sequence - from));
}

// Where a payload holds an H.264 NAL unit after a start code: one that can only open an
// access unit (delimiter, parameter sets, SEI), or a slice that begins with the picture's
// first macroblock (first_mb_in_slice, the slice header's first field, is 0: its code is '1').
bool OpensPicture(const uint8_t* p, size_t n) {
    size_t at = 0;
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1)
        at = 4;
    else if (n >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 1)
        at = 3;
    else
        return false;
    if (at + 2 > n) return false;
    const int type = p[at] & 0x1F;
    if (type >= 6 && type <= 9) return true;
    return (type == 1 || type == 5) && (p[at + 1] & 0x80) != 0;
}

// Whether a packet begins a frame, so that a gap before it took nothing of the frame: a
// program stream frame opens with its pack header, a sound frame with its PES packet, a
// video PES packet or a plain stream with the start of a picture. Other payloads tell nothing.
bool OpensFrame(const RtpPacket& packet) {
    const uint8_t* p = packet.GetPayload();
    const size_t n = static_cast<size_t>(packet.GetPayloadLength());
    const bool startCode = n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 1;
    if (startCode && p[3] == kPackStartId) return true;
    if (startCode && p[3] >= kFirstSoundId && p[3] <= kLastSoundId) return true;
    if (startCode && p[3] >= kFirstVideoId && p[3] <= kLastVideoId) {
        // The PES header: 6 bytes, the flags and the length of what follows them.
        if (n < 9) return false;
        const size_t data = 9 + static_cast<size_t>(p[8]);
        return data < n && OpensPicture(p + data, n - data);
    }
    return OpensPicture(p, n);
}

}  // namespace

RtpFrameAssembler::RtpFrameAssembler(Deliver deliver, std::shared_ptr<std::atomic<long>> dropped)
    : deliver_(std::move(deliver)),
      dropped_(dropped ? std::move(dropped) : std::make_shared<std::atomic<long>>(0)),
      frame_(new uint8_t[kFrameBufferSize]),
      slots_(new std::array<Slot, kReorderWindow>()) {}

void RtpFrameAssembler::Push(const RtpPacket& packet, const uint8_t* data, size_t len) {
    if (len > kMaxPacketSize) return;
    const uint16_t sequence = packet.GetSequenceNumber();
    if (!started_) {
        started_ = true;
        next_ = sequence;
        firstFrame_ = true;
        first_ = sequence;
    }
    if (Distance(sequence, next_) < 0) {
        if (firstFrame_ && TakeEarlier(packet)) return;
        // Late or repeated: its place is gone. A run of them is a sender that counts afresh.
        if (++lateRun_ < kReorderWindow) return;
        Restart(sequence);
    }
    lateRun_ = 0;
    while (Distance(sequence, next_) >= static_cast<int>(kReorderWindow)) {
        if (!SkipToHeld()) {
            Lose(static_cast<uint16_t>(sequence - next_), packet.GetTimestamp());
            next_ = sequence;
        }
    }
    if (sequence != next_) {
        Hold(sequence, data, len);
        return;
    }
    Take(packet);
    ++next_;
    TakeHeld();
}

void RtpFrameAssembler::Take(const RtpPacket& packet) {
    if (!open_) {
        open_ = true;
        timestamp_ = packet.GetTimestamp();
        damaged_ = headLost_ && !OpensFrame(packet);
        headLost_ = false;
        fill_ = 0;
    }
    const size_t length = packet.GetPayloadLength();
    if (!damaged_) {
        if (fill_ + length > kFrameBufferSize) {
            OutputDebugStringA("RTP包负载缓存溢出\n");
            damaged_ = true;
        } else if (length > 0) {
            std::memcpy(frame_.get() + fill_, packet.GetPayload(), length);
            fill_ += length;
        }
    }
    if (!packet.HasMarker()) return;
    firstFrame_ = false;
    if (damaged_) {
        DropFrame();
        return;
    }
    const size_t size = fill_;
    open_ = false;
    fill_ = 0;
    deliver_(frame_.get(), size, packet);
}

// The stream began with whatever packet came first; one that was sent before it may still
// come, late, while the first frame is under way.
bool RtpFrameAssembler::TakeEarlier(const RtpPacket& packet) {
    const uint16_t sequence = packet.GetSequenceNumber();
    if (packet.GetTimestamp() != timestamp_ || Distance(sequence, first_) >= 0) return false;
    if (sequence != static_cast<uint16_t>(first_ - 1)) {
        damaged_ = true;  // one further back: a gap before the frame's start
        return true;
    }
    const size_t length = packet.GetPayloadLength();
    if (!damaged_ && fill_ + length <= kFrameBufferSize) {
        std::memmove(frame_.get() + length, frame_.get(), fill_);
        std::memcpy(frame_.get(), packet.GetPayload(), length);
        fill_ += length;
    }
    --first_;
    return true;
}

void RtpFrameAssembler::Hold(uint16_t sequence, const uint8_t* data, size_t len) {
    Slot& slot = (*slots_)[sequence % kReorderWindow];
    if (slot.used) return;  // a repeat of one already held
    slot.used = true;
    slot.sequence = sequence;
    slot.length = len;
    std::memcpy(slot.bytes, data, len);
    ++held_;
}

void RtpFrameAssembler::TakeHeld() {
    while (held_ > 0) {
        Slot& slot = (*slots_)[next_ % kReorderWindow];
        if (!slot.used || slot.sequence != next_) return;
        slot.used = false;
        --held_;
        RtpPacket packet;
        packet.Parse(slot.bytes, slot.length);  // it parsed when it came
        Take(packet);
        ++next_;
    }
}

bool RtpFrameAssembler::SkipToHeld() {
    if (held_ == 0) return false;
    for (uint16_t ahead = 1; ahead < kReorderWindow; ++ahead) {
        const uint16_t sequence = static_cast<uint16_t>(next_ + ahead);
        const Slot& slot = (*slots_)[sequence % kReorderWindow];
        if (slot.used && slot.sequence == sequence) {
            Lose(ahead, ReadTimestamp(slot.bytes));
            next_ = sequence;
            TakeHeld();
            return true;
        }
    }
    return false;
}

// Every packet of a frame carries the frame's timestamp: a gap followed by another frame's
// packet took the end of the frame under way, and perhaps the start of the next one.
void RtpFrameAssembler::Lose(uint16_t missing, uint32_t timestamp) {
    if (!open_) {
        headLost_ = true;
        return;
    }
    damaged_ = true;
    if (timestamp == timestamp_) return;
    DropFrame();
    headLost_ = missing > 1;
}

void RtpFrameAssembler::Restart(uint16_t sequence) {
    for (Slot& slot : *slots_) slot.used = false;
    held_ = 0;
    firstFrame_ = false;
    if (open_) DropFrame();
    // The run of late packets before this one was given up: the frame lacks its start.
    headLost_ = true;
    next_ = sequence;
}

void RtpFrameAssembler::DropFrame() {
    ++*dropped_;
    firstFrame_ = false;
    open_ = false;
    damaged_ = false;
    fill_ = 0;
}
