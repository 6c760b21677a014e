#pragma once
// A picture's planes in one buffer, rows aligned for swscale's vector code, kept while the
// format and the size stay.
#include <cstdint>

class PictureBuffer {
public:
    PictureBuffer() = default;
    ~PictureBuffer();
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;

    // For a picture of the format (an AVPixelFormat) and size, made anew only when either
    // changed; false without memory.
    bool Prepare(int format, int width, int height);

    uint8_t* const* Planes() const { return planes_; }
    const int* LineSizes() const { return lineSizes_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Free();

    uint8_t* data_ = nullptr;
    uint8_t* planes_[4] = {};
    int lineSizes_[4] = {};
    int format_ = -1;
    int width_ = 0;
    int height_ = 0;
};
