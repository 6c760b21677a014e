#pragma once
// Turns what vendors wrap around a stream into bytes FFmpeg reads: a leading 40-byte "IMKH"
// head is dropped, "DHAV" frames give their video payload (the H.264 elementary stream), and
// anything else passes unchanged. Bytes in front of the stream that begin none of these (nor a
// transport packet or an MPEG start code) are skipped up to the next pack header, "IMKH",
// "DHAV" frame or run of transport packets.
//
// Every decision waits until the bytes it depends on are there, so a stream fed whole and fed
// in pieces gives the same output; each byte is looked at a bounded number of times.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vpcore {

class StreamDeframer {
public:
    static constexpr size_t kImkhHeadSize = 40;
    // A frame that does not end within this much is given up, so noise cannot grow the buffer.
    static constexpr size_t kMaxDhavFrame = 4 * 1024 * 1024;
    // Past this much without a start code the bytes go to FFmpeg as they are, which may know
    // their format or refuse them.
    static constexpr size_t kMaxJunk = 1024 * 1024;

    explicit StreamDeframer(size_t maxDhavFrame = kMaxDhavFrame, size_t maxJunk = kMaxJunk);

    void Feed(const uint8_t* data, size_t length);
    // Up to max bytes of output; 0 when nothing is ready yet.
    size_t Take(uint8_t* out, size_t max);
    void Reset();
    // Whether the bytes so far told what the input is.
    bool Decided() const { return mode_ != Mode::kUnknown; }
    // True once the input showed "DHAV" frames: the output is an H.264 elementary stream.
    bool IsDhav() const { return mode_ == Mode::kDhav; }

private:
    enum class Mode { kUnknown, kPlain, kDhav };
    enum class Verdict { kNo, kYes, kWait };

    void Decide();
    Verdict StartsStream();
    Verdict StartCodeAt(size_t at) const;
    void BecomePlain();
    void CutDhavFrames();
    // Drops what comes before the next "DHAV"; false while none is there.
    bool FindDhavMark();
    // The end of the frame that starts at 0, or 0 while it is not complete.
    size_t DhavFrameEnd();
    void DropInput(size_t count);

    size_t Available() const { return input_.size() - start_; }
    const uint8_t* At(size_t at) const { return input_.data() + start_ + at; }
    bool HasMark(size_t at, const char* mark) const;

    const size_t maxDhavFrame_;
    const size_t maxJunk_;
    Mode mode_ = Mode::kUnknown;
    std::vector<uint8_t> input_;   // undecided or unfinished bytes, from start_ on
    size_t start_ = 0;             // of input_: bytes before it are used up
    std::vector<uint8_t> output_;  // ready for the reader
    size_t taken_ = 0;             // of output_
    size_t searched_ = 0;          // from start_: where the hunt for the frame's end goes on
    size_t hunted_ = 0;            // from start_: where the hunt for a start code goes on
    bool junk_ = false;            // the first bytes started no stream
};

}  // namespace vpcore
