#include "Common/Technic/RecordStart.h"

namespace {

constexpr uint8_t kPackStartCode = 0xBA;
constexpr size_t kNone = static_cast<size_t>(-1);

bool StartCodeAt(const std::vector<uint8_t>& b, size_t i) {
    return i + 3 < b.size() && b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1;
}

// A start code whose unit opens a key frame's parameter sets: the H.264 sequence parameter set
// (type 7 in its one-byte head) or the H.265 video parameter set (type 32 of layer 0 in its
// two-byte head, 0x40 0x01; an H.264 head of type 0 is never sent).
bool ParameterSetAt(const std::vector<uint8_t>& b, size_t i) {
    if (!StartCodeAt(b, i)) return false;
    const uint8_t head = b[i + 3];
    if ((head & 0x80) != 0) return false;  // the forbidden bit: a system start code (0xBA ...)
    if ((head & 0x1F) == 7) return true;
    return head == 0x40 && i + 4 < b.size() && b[i + 4] == 0x01;
}

}  // namespace

void RecordStart::Feed(const uint8_t* data, size_t size, const Writer& write) {
    if (started_) {
        write(data, size);
        return;
    }
    // Look again from four bytes before the new piece: a start code with its head may span two
    // pieces.
    const size_t from = pending_.size() >= 4 ? pending_.size() - 4 : 0;
    pending_.insert(pending_.end(), data, data + size);
    waited_ += size;
    size_t lastPack = kNone;
    for (size_t i = 0; i + 3 < pending_.size(); ++i) {
        if (!StartCodeAt(pending_, i)) continue;
        if (pending_[i + 3] == kPackStartCode) {
            lastPack = i;
        } else if (i >= from && ParameterSetAt(pending_, i)) {
            const size_t begin = lastPack != kNone ? lastPack : i;
            started_ = true;
            write(pending_.data() + begin, pending_.size() - begin);
            pending_.clear();
            pending_.shrink_to_fit();
            return;
        }
    }
    if (waited_ >= kGiveUpBytes) {
        started_ = true;
        write(pending_.data(), pending_.size());
        pending_.clear();
        pending_.shrink_to_fit();
        return;
    }
    // Only the pack that is still open can hold the start; without one, the last bytes that
    // may begin a start code with its head.
    const size_t keep = lastPack != kNone    ? lastPack
                        : pending_.size() > 4 ? pending_.size() - 4
                                              : 0;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(keep));
}
