#pragma once
// Where a local recording of a pushed stream begins: at the first key frame with its parameter
// sets, so that the file decodes from its first picture. A recording started mid-group of
// pictures would open on frames that reference parameter sets it never got. In a program
// stream the recording starts with the pack that carries the sequence parameter set (H.264) or
// the video parameter set (H.265); in a raw elementary stream with that unit's start code.
// Bytes before it are dropped; from it on everything passes as it came. A stream that shows no
// such unit within kGiveUpBytes (sound only, an unknown format) is recorded as it comes from
// there; only the pack still open is held meanwhile.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class RecordStart {
public:
    static constexpr size_t kGiveUpBytes = 8 << 20;  // longer than any group of pictures
    using Writer = std::function<void(const uint8_t* data, size_t size)>;

    // The next pushed piece: what belongs to the recording goes to write, in order.
    void Feed(const uint8_t* data, size_t size, const Writer& write);
    bool Started() const { return started_; }

private:
    bool started_ = false;
    size_t waited_ = 0;            // bytes looked at before the start
    std::vector<uint8_t> pending_;  // from the last pack start on, while waiting
};
