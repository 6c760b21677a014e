#pragma once
// Halves 8-bit 4:2:0 pictures across, down or both, each sample the rounded mean of the 2x1,
// 1x2 or 2x2 block it stands for, as often as a smaller target allows: a pane a half or a
// quarter of the picture's width or height is then scaled from a picture a half or a quarter
// that size, which costs swscale's downscaler a fraction of the whole picture's. Keeps its
// buffers while the sizes stay.
#include <cstdint>
#include <deque>

#include "Players/Vidra/PictureBuffer.h"

struct AVFrame;

// Planes of a picture, the halver's own or the frame's.
struct PlanarPicture {
    const uint8_t* data[4] = {};
    int lineSizes[4] = {};
    int width = 0;
    int height = 0;
    int format = -1;  // an AVPixelFormat
};

class PictureHalver {
public:
    PictureHalver() = default;
    PictureHalver(const PictureHalver&) = delete;
    PictureHalver& operator=(const PictureHalver&) = delete;

    // The frame halved across while width still fits in half of it and down while height does,
    // where its sides halve evenly (as far as memory allows); the frame itself in any other
    // format.
    PlanarPicture Reduce(const AVFrame* frame, int width, int height);

private:
    // The level of that size at that depth, made or remade as needed; null without memory.
    PictureBuffer* LevelOf(size_t depth, int width, int height);

    std::deque<PictureBuffer> levels_;
};
