#pragma once
// Decoded sound as 16-bit interleaved samples at its own rate: mono stays mono, anything with
// more channels becomes stereo.
#include <cstdint>
#include <vector>

#include "Platform/VendorPlayers/Core/CoreSink.h"
#include "Platform/VendorPlayers/Core/FfmpegPointers.h"

namespace vpcore {

class SoundConverter {
public:
    // The samples stay valid until the next call.
    bool Convert(const AVFrame* frame, Sound& sound);

private:
    SwrPtr context_;
    int inFormat_ = -1;
    int inRate_ = 0;
    int inChannels_ = 0;
    int outChannels_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace vpcore
