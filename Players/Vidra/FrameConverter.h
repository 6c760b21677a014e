#pragma once
// Converts decoded pictures to one pixel format at their own size, reusing its converter and
// buffer while the pictures keep their size and format.
#include <cstdint>

struct AVFrame;
struct SwsContext;

class FrameConverter {
public:
    // target is an AVPixelFormat.
    explicit FrameConverter(int target);
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // False when the picture cannot be converted (no converter for its format, no memory).
    bool Convert(const AVFrame* frame);

    // The last converted picture.
    uint8_t* const* Planes() const { return planes_; }
    const int* LineSizes() const { return lineSizes_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool Prepare(int width, int height, int format);
    void Free();

    const int target_;
    SwsContext* sws_ = nullptr;
    uint8_t* buffer_ = nullptr;
    uint8_t* planes_[4] = {};
    int lineSizes_[4] = {};
    int width_ = 0;
    int height_ = 0;
    int format_ = -1;
};
