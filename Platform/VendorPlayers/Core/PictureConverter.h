#pragma once
// Decoded pictures in the forms the stand-ins hand on: 32-bit rows for the window, 24-bit rows
// for still pictures, planar 4:2:0 for decoded-frame callbacks.
#include <cstdint>
#include <vector>

#include "Platform/VendorPlayers/Core/CoreSink.h"
#include "Platform/VendorPlayers/Core/FfmpegPointers.h"

namespace vpcore {

class PictureConverter {
public:
    // Rows of blue, green, red, 0xFF bytes scaled to width x height in the same pass, written
    // into the caller's rows.
    bool ToBgraInto(const AVFrame* frame, int width, int height, uint8_t* rows, int stride);
    bool ToBgr24(const AVFrame* frame, const uint8_t** rows, int* stride);
    // The frame's own planes when it is 4:2:0 already, else a converted copy.
    bool ToI420(const AVFrame* frame, Picture& picture);

private:
    bool Convert(const AVFrame* frame, int format, uint8_t* planes[4], int strides[4]);
    bool Scale(const AVFrame* frame, int format, int width, int height, uint8_t* const planes[4],
               const int strides[4]);

    SwsPtr context_;
    std::vector<uint8_t> buffer_;
};

}  // namespace vpcore
