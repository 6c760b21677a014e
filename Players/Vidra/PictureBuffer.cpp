/*
 * Keeps one FFmpeg allocation with plane pointers into it, and replaces it when Prepare is asked
 * for another format or size.
 */
#include "Players/Vidra/PictureBuffer.h"

#include <algorithm>

#include "Players/Vidra/FfmpegBinding.h"

namespace {
// At 32, a 100x50 YUV420P picture has rows of 128 and 64 bytes, 9600 in all. Size and layout must
// use the same alignment.
constexpr int kRowAlign = 32;
}  // namespace

PictureBuffer::~PictureBuffer() { Free(); }

bool PictureBuffer::Prepare(int format, int width, int height) {
    if (data_ != nullptr && format == format_ && width == width_ && height == height_) return true;
    Free();
    const auto pixels = static_cast<AVPixelFormat>(format);
    const int bytes = Ff().av_image_get_buffer_size(pixels, width, height, kRowAlign);
    if (bytes <= 0) return false;
    data_ = static_cast<uint8_t*>(Ff().av_malloc(static_cast<size_t>(bytes)));
    if (data_ == nullptr || Ff().av_image_fill_arrays(planes_, lineSizes_, data_, pixels, width,
                                                      height, kRowAlign) < 0) {
        Free();
        return false;
    }
    format_ = format;
    width_ = width;
    height_ = height;
    return true;
}

void PictureBuffer::Free() {
    if (data_ != nullptr) Ff().av_freep(&data_);
    // The planes point into the block just freed, so they are cleared, not freed.
    std::fill(std::begin(planes_), std::end(planes_), nullptr);
    std::fill(std::begin(lineSizes_), std::end(lineSizes_), 0);
    format_ = -1;
    width_ = height_ = 0;
}
