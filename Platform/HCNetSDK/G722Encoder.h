#pragma once
// One talkback encoder: 16 kHz PCM frames decimated to 8 kHz and coded as G.726 at 16 kbit/s.
#include <memory>

#include "Platform/HCNetSDK/FfmpegPointers.h"
#include "Platform/HCNetSDK/HalfBandFilter.h"

struct FfmpegCalls;

class G722Encoder {
public:
    // Null when FFmpeg or its coder cannot be opened.
    static std::unique_ptr<G722Encoder> Create();
    ~G722Encoder();
    G722Encoder(const G722Encoder&) = delete;
    G722Encoder& operator=(const G722Encoder&) = delete;

    // 1280 bytes of PCM (640 native 16-bit samples) into 80 bytes; on false the frame holds nothing useful.
    bool EncodeFrame(const unsigned char* pcm, unsigned char* frame);

private:
    G722Encoder() = default;

    const FfmpegCalls* ff_ = nullptr;
    HalfBandFilter filter_;
    CodecContextPtr context_;
    FramePtr samples_;
    PacketPtr packet_;
};
