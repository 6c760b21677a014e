#pragma once
// One stream's decoder.
#include <functional>

#include "Platform/VendorPlayers/Core/FfmpegPointers.h"

struct AVCodecParameters;

namespace vpcore {

class StreamDecoder {
public:
    // False while the stream's codec is not known yet, or has no decoder here.
    bool Open(const AVCodecParameters* parameters);
    bool IsOpen() const { return context_ != nullptr; }
    // Decodes the packet (null drains the decoder) and hands over every picture or sound frame
    // it gives. Undecodable data is skipped: a damaged frame must not end the stream.
    void Decode(const AVPacket* packet, const std::function<void(AVFrame*)>& use);
    void Flush();

private:
    CodecContextPtr context_;
    FramePtr frame_;
};

}  // namespace vpcore
