#pragma once
// One talkback decoder: G.726 at 16 kbit/s decoded to 8 kHz and interpolated to 16 kHz PCM.
#include <memory>

#include "Platform/HCNetSDK/FfmpegPointers.h"
#include "Platform/HCNetSDK/HalfBandFilter.h"

struct FfmpegCalls;

class G722Decoder {
public:
    // Null when FFmpeg or its coder cannot be opened.
    static std::unique_ptr<G722Decoder> Create();
    ~G722Decoder();
    G722Decoder(const G722Decoder&) = delete;
    G722Decoder& operator=(const G722Decoder&) = delete;

    // 80 bytes into 1280 bytes of PCM (640 native 16-bit samples); on false pcm holds nothing useful.
    bool DecodeFrame(const unsigned char* frame, unsigned char* pcm);

private:
    G722Decoder() = default;

    const FfmpegCalls* ff_ = nullptr;
    HalfBandFilter filter_;
    CodecContextPtr context_;
    FramePtr samples_;
    PacketPtr packet_;
};
