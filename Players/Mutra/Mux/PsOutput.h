#pragma once

#include <cstdint>
#include <memory>

class MuxParam;
struct EsFrame;

// One parser's multiplexer for its one H.264 stream, and the buffer its result is
// written into (reused by every call).
class PsOutput {
public:
    static constexpr int kBufferSize = 0x100000;

    PsOutput();
    ~PsOutput();
    PsOutput(const PsOutput&) = delete;
    PsOutput& operator=(const PsOutput&) = delete;

    // Pack header, on key frames system header and program stream map, then the frame
    // in PES packets. The byte count: 0 for a frame of another kind, or one whose
    // program stream would not fit the buffer.
    int MuxFrame(const EsFrame& frame);
    // The same headers (always with system header and map) before a ready PES.
    int MuxPes(const uint8_t* pes, int length);

    const uint8_t* Data() const { return buffer_.get(); }
    int Count() const { return count_; }

private:
    std::unique_ptr<uint8_t[]> buffer_;  // not zeroed: only written bytes are handed on
    int count_ = 0;
    int streamIndex_ = 0;
    std::unique_ptr<MuxParam> mux_;
};
