#include "Platform/VendorPlayers/Core/StreamDeframer.h"

#include <algorithm>
#include <cstring>

namespace vpcore {
namespace {

constexpr size_t kMarkSize = 4;
constexpr size_t kTypeOffset = 4;
constexpr size_t kTailSize = 8;  // "dhav" and the length of the whole frame
constexpr uint8_t kKeyFrame = 0xFD;
constexpr uint8_t kOtherFrame = 0xFC;
constexpr size_t kKeyHeadSize = 40;
constexpr size_t kOtherHeadSize = 32;
// The head of frames that carry no video (sound, control): skipped whole.
constexpr size_t kMinHeadSize = 24;
// Enough bytes to tell whether an end candidate ends a frame: a tail's length, a next mark's
// type.
constexpr size_t kEndLookahead = kTailSize;
constexpr uint8_t kTransportSync = 0x47;
constexpr size_t kTransportPacket = 188;
// Transport packets are believed after this many syncs at their spacing.
constexpr size_t kTransportSyncs = 3;

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Pictures, and the sound and control frames between them.
bool IsFrameType(uint8_t type) {
    return type == kKeyFrame || type == kOtherFrame || type == 0xF0 || type == 0xF1;
}

size_t HeadSize(uint8_t type) {
    if (type == kKeyFrame) return kKeyHeadSize;
    if (type == kOtherFrame) return kOtherHeadSize;
    return kMinHeadSize;
}

bool IsPackHeader(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBA; }

// A start code of the MPEG family (pack, PES, H.264 unit), with three or four bytes.
bool IsElementaryStart(const uint8_t* p) {
    return p[0] == 0 && p[1] == 0 && (p[2] == 1 || (p[2] == 0 && p[3] == 1));
}

}  // namespace

StreamDeframer::StreamDeframer(size_t maxDhavFrame, size_t maxJunk)
    : maxDhavFrame_(maxDhavFrame), maxJunk_(maxJunk) {}

bool StreamDeframer::HasMark(size_t at, const char* mark) const {
    return at + kMarkSize <= Available() && std::memcmp(At(at), mark, kMarkSize) == 0;
}

void StreamDeframer::Feed(const uint8_t* data, size_t length) {
    if (data == nullptr || length == 0) return;
    if (mode_ == Mode::kPlain) {
        output_.insert(output_.end(), data, data + length);
        return;
    }
    input_.insert(input_.end(), data, data + length);
    if (mode_ == Mode::kUnknown) Decide();
    if (mode_ == Mode::kDhav) CutDhavFrames();
}

void StreamDeframer::Decide() {
    for (;;) {
        if (!junk_) {
            const Verdict verdict = StartsStream();
            if (verdict != Verdict::kNo) return;
            junk_ = true;
            hunted_ = 1;
        }
        for (;; ++hunted_) {
            if (hunted_ >= maxJunk_) {
                BecomePlain();
                return;
            }
            const Verdict verdict = StartCodeAt(hunted_);
            if (verdict == Verdict::kWait) return;
            if (verdict == Verdict::kYes) break;
        }
        DropInput(hunted_);
        junk_ = false;
        hunted_ = 0;
    }
}

// Decides at the first byte; kNo when the bytes there begin no stream.
StreamDeframer::Verdict StreamDeframer::StartsStream() {
    for (;;) {
        if (Available() < kMarkSize) return Verdict::kWait;
        if (!HasMark(0, "IMKH")) break;
        if (Available() < kImkhHeadSize) return Verdict::kWait;
        DropInput(kImkhHeadSize);
    }
    if (HasMark(0, "DHAV")) {
        mode_ = Mode::kDhav;
        return Verdict::kYes;
    }
    if (IsElementaryStart(At(0)) || *At(0) == kTransportSync) {
        BecomePlain();
        return Verdict::kYes;
    }
    return Verdict::kNo;
}

StreamDeframer::Verdict StreamDeframer::StartCodeAt(size_t at) const {
    if (at + kMarkSize > Available()) return Verdict::kWait;
    const uint8_t* p = At(at);
    if (IsPackHeader(p) || HasMark(at, "IMKH")) return Verdict::kYes;
    if (HasMark(at, "DHAV")) {
        if (at + kTypeOffset >= Available()) return Verdict::kWait;
        return IsFrameType(p[kTypeOffset]) ? Verdict::kYes : Verdict::kNo;
    }
    if (p[0] != kTransportSync) return Verdict::kNo;
    if (at + (kTransportSyncs - 1) * kTransportPacket >= Available()) return Verdict::kWait;
    for (size_t i = 1; i < kTransportSyncs; ++i)
        if (p[i * kTransportPacket] != kTransportSync) return Verdict::kNo;
    return Verdict::kYes;
}

void StreamDeframer::BecomePlain() {
    mode_ = Mode::kPlain;
    output_.insert(output_.end(), input_.begin() + static_cast<std::ptrdiff_t>(start_),
                   input_.end());
    input_.clear();
    start_ = 0;
}

void StreamDeframer::CutDhavFrames() {
    for (;;) {
        if (!FindDhavMark()) return;
        if (Available() <= kTypeOffset) return;
        const uint8_t type = *At(kTypeOffset);
        if (!IsFrameType(type)) {
            DropInput(1);  // a mark that starts no frame
            continue;
        }
        const size_t end = DhavFrameEnd();
        // Given up only once every end that would fit has been ruled out, so the verdict
        // does not depend on how the bytes came.
        if (end > maxDhavFrame_ || (end == 0 && Available() >= maxDhavFrame_ + kEndLookahead)) {
            DropInput(kMarkSize);  // no frame is that long: go on at the next mark
            continue;
        }
        if (end == 0) return;
        if (type == kKeyFrame || type == kOtherFrame) {
            const size_t head = HeadSize(type);
            const bool tail = end >= kTailSize && HasMark(end - kTailSize, "dhav");
            const size_t payloadEnd = tail ? end - kTailSize : end;
            if (payloadEnd > head) output_.insert(output_.end(), At(head), At(payloadEnd));
        }
        DropInput(end);
    }
}

bool StreamDeframer::FindDhavMark() {
    if (HasMark(0, "DHAV")) return true;
    // Lost the framing: go on at the next frame start.
    size_t next = 1;
    while (next + kMarkSize <= Available() && !HasMark(next, "DHAV")) {
        const void* d = std::memchr(At(next + 1), 'D', Available() - next - 1);
        next = d != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(d) - At(0))
                            : Available();
    }
    if (next + kMarkSize <= Available()) {
        DropInput(next);
        return true;
    }
    // The last bytes may be the beginning of a mark.
    DropInput(Available() > kMarkSize - 1 ? Available() - (kMarkSize - 1) : 0);
    return false;
}

size_t StreamDeframer::DhavFrameEnd() {
    const size_t head = HeadSize(*At(kTypeOffset));
    size_t i = std::max(searched_, head);
    for (; i + kMarkSize <= Available(); ++i) {
        if ((*At(i) | 0x20) != 'd') continue;  // neither mark starts here
        if (HasMark(i, "dhav")) {
            if (i + kTailSize > Available()) break;  // its length has not come yet
            if (Le32(At(i + kMarkSize)) == i + kTailSize) return i + kTailSize;
        } else if (HasMark(i, "DHAV")) {
            // A frame without a tail ends where the next begins.
            if (i + kTypeOffset >= Available()) break;
            if (IsFrameType(*At(i + kTypeOffset))) return i;
        }
    }
    searched_ = i;
    return 0;
}

void StreamDeframer::DropInput(size_t count) {
    start_ += std::min(count, Available());
    searched_ = 0;
    // Used-up bytes go once they are half of the buffer: each byte is moved a bounded number
    // of times however the input is dropped.
    if (start_ == input_.size()) {
        input_.clear();
        start_ = 0;
    } else if (start_ * 2 >= input_.size()) {
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
}

size_t StreamDeframer::Take(uint8_t* out, size_t max) {
    const size_t n = std::min(max, output_.size() - taken_);
    if (n == 0) return 0;
    std::memcpy(out, &output_[taken_], n);
    taken_ += n;
    if (taken_ == output_.size()) {
        output_.clear();
        taken_ = 0;
    }
    return n;
}

void StreamDeframer::Reset() {
    mode_ = Mode::kUnknown;
    input_.clear();
    start_ = 0;
    output_.clear();
    taken_ = 0;
    searched_ = 0;
    hunted_ = 0;
    junk_ = false;
}

}  // namespace vpcore
