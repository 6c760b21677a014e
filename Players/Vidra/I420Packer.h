#pragma once
// The decoded-frame callback's picture: planar 4:2:0, rows packed with no gaps (Y, then U,
// then V, the chroma planes of height/2 rows of width/2 bytes).
#include <cstdint>
#include <vector>

#include "Players/Vidra/FrameConverter.h"

struct AVFrame;

class I420Packer {
public:
    I420Packer();

    // width x height + 2 x (width/2) x (height/2).
    static int PackedBytes(int width, int height);

    // Packs the picture at its own size; pictures in another layout are converted to 4:2:0
    // first. False when that fails.
    bool Pack(const AVFrame* frame);

    const uint8_t* Data() const { return packed_.data(); }
    int Length() const { return static_cast<int>(packed_.size()); }

private:
    void PackPlanes(uint8_t* const* planes, const int* lineSizes, int width, int height);

    FrameConverter toI420_;
    std::vector<uint8_t> packed_;
};
