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

bool HasMark(const std::vector<uint8_t>& bytes, size_t at, const char* mark) {
    return at + kMarkSize <= bytes.size() && std::memcmp(&bytes[at], mark, kMarkSize) == 0;
}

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

}  // namespace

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
    if (input_.size() < kMarkSize) return;
    if (HasMark(input_, 0, "IMKH")) {
        if (input_.size() < kImkhHeadSize) return;
        DropInput(kImkhHeadSize);
        Decide();
        return;
    }
    if (HasMark(input_, 0, "DHAV")) {
        mode_ = Mode::kDhav;
        return;
    }
    mode_ = Mode::kPlain;
    output_.insert(output_.end(), input_.begin(), input_.end());
    input_.clear();
}

void StreamDeframer::CutDhavFrames() {
    for (;;) {
        if (!HasMark(input_, 0, "DHAV")) {
            // Lost the framing: go on at the next frame start.
            size_t next = 1;
            while (next < input_.size() && !HasMark(input_, next, "DHAV")) ++next;
            if (next >= input_.size()) next = input_.size() > 3 ? input_.size() - 3 : 0;
            DropInput(next);
            if (!HasMark(input_, 0, "DHAV")) return;
        }
        if (input_.size() <= kTypeOffset) return;
        if (!IsFrameType(input_[kTypeOffset])) {
            DropInput(1);  // a mark that starts no frame
            continue;
        }
        const size_t end = DhavFrameEnd();
        if (end > kMaxDhavFrame || (end == 0 && input_.size() > kMaxDhavFrame)) {
            DropInput(kMarkSize);  // no frame is that long: go on at the next mark
            continue;
        }
        if (end == 0) return;
        const uint8_t type = input_[kTypeOffset];
        if (type == kKeyFrame || type == kOtherFrame) {
            const size_t head = HeadSize(type);
            const bool tail = end >= kTailSize && HasMark(input_, end - kTailSize, "dhav");
            const size_t payloadEnd = tail ? end - kTailSize : end;
            if (payloadEnd > head)
                output_.insert(output_.end(), input_.begin() + head, input_.begin() + payloadEnd);
        }
        DropInput(end);
    }
}

size_t StreamDeframer::DhavFrameEnd() {
    const size_t head = HeadSize(input_[kTypeOffset]);
    size_t i = std::max(searched_, head);
    for (; i + kMarkSize <= input_.size(); ++i) {
        if (HasMark(input_, i, "dhav")) {
            if (i + kTailSize > input_.size()) break;  // its length has not come yet
            if (Le32(&input_[i + kMarkSize]) == i + kTailSize) return i + kTailSize;
        } else if (HasMark(input_, i, "DHAV")) {
            // A frame without a tail ends where the next begins.
            if (i + kTypeOffset >= input_.size()) break;
            if (IsFrameType(input_[i + kTypeOffset])) return i;
        }
    }
    searched_ = i;
    return 0;
}

void StreamDeframer::DropInput(size_t count) {
    input_.erase(input_.begin(), input_.begin() + std::min(count, input_.size()));
    searched_ = 0;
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
    output_.clear();
    taken_ = 0;
    searched_ = 0;
}

}  // namespace vpcore
