#pragma once
// Converts decoded pictures to one pixel format, at their own size or scaled to another in the
// same pass, reusing its converter and buffer while the sizes and the format stay.
#include <cstdint>

#include "Players/Vidra/PictureHalver.h"

struct AVFrame;
struct SwsContext;

class FrameConverter {
public:
    // target is an AVPixelFormat.
    explicit FrameConverter(int target);
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // At the picture's own size, into the converter's buffer. False when the picture cannot be
    // converted (no converter for its format, no memory).
    bool Convert(const AVFrame* frame);
    // Scaled to width x height into the caller's planes, which hold a picture of the format.
    // A 4:2:0 picture at least twice the size each way is halved first (2x2 means).
    bool ConvertInto(const AVFrame* frame, int width, int height, uint8_t* const planes[4],
                     const int lineSizes[4]);

    // The last converted picture.
    uint8_t* const* Planes() const { return planes_; }
    const int* LineSizes() const { return lineSizes_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool PrepareContext(int sourceWidth, int sourceHeight, int format, int width, int height);
    // A buffer for the context's converted size.
    bool PrepareBuffer();
    void Free();

    const int target_;
    PictureHalver halver_;
    SwsContext* sws_ = nullptr;
    uint8_t* buffer_ = nullptr;
    uint8_t* planes_[4] = {};
    int lineSizes_[4] = {};
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int format_ = -1;
    int width_ = 0;  // of the converted picture
    int height_ = 0;
};
