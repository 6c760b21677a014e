#pragma once
// Turns what vendors wrap around a stream into bytes FFmpeg reads: a leading 40-byte "IMKH"
// head is dropped, "DHAV" frames give their video payload (the H.264 elementary stream), and
// anything else passes unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vpcore {

class StreamDeframer {
public:
    static constexpr size_t kImkhHeadSize = 40;
    // A frame that does not end within this much is given up, so noise cannot grow the buffer.
    static constexpr size_t kMaxDhavFrame = 4 * 1024 * 1024;

    void Feed(const uint8_t* data, size_t length);
    // Up to max bytes of output; 0 when nothing is ready yet.
    size_t Take(uint8_t* out, size_t max);
    void Reset();
    // Whether the first bytes told what the input is.
    bool Decided() const { return mode_ != Mode::kUnknown; }
    // True once the input showed "DHAV" frames: the output is an H.264 elementary stream.
    bool IsDhav() const { return mode_ == Mode::kDhav; }

private:
    enum class Mode { kUnknown, kPlain, kDhav };

    void Decide();
    void CutDhavFrames();
    // The end of the frame that starts at 0, or 0 while it is not complete.
    size_t DhavFrameEnd();
    void DropInput(size_t count);

    Mode mode_ = Mode::kUnknown;
    std::vector<uint8_t> input_;   // undecided or unfinished bytes
    std::vector<uint8_t> output_;  // ready for the reader
    size_t taken_ = 0;             // of output_
    size_t searched_ = 0;          // of input_: where the hunt for the frame's end goes on
};

}  // namespace vpcore
