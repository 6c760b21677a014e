#include "Players/Vidra/FrameConverter.h"

#include "Players/Vidra/FfmpegBinding.h"

namespace {
// Rows aligned for the vector code of the converter.
constexpr int kRowAlign = 32;
}  // namespace

FrameConverter::FrameConverter(int target) : target_(target) {}

FrameConverter::~FrameConverter() { Free(); }

void FrameConverter::Free() {
    if (sws_ != nullptr) Ff().sws_freeContext(sws_);
    sws_ = nullptr;
    if (buffer_ != nullptr) Ff().av_freep(&buffer_);
    width_ = height_ = 0;
    format_ = -1;
}

bool FrameConverter::Prepare(int width, int height, int format) {
    if (sws_ != nullptr && width == width_ && height == height_ && format == format_) return true;
    Free();
    const auto target = static_cast<AVPixelFormat>(target_);
    sws_ = Ff().sws_getContext(width, height, static_cast<AVPixelFormat>(format), width, height,
                               target, SWS_BICUBIC, nullptr, nullptr, nullptr);
    const int bytes = Ff().av_image_get_buffer_size(target, width, height, kRowAlign);
    if (sws_ == nullptr || bytes <= 0) {
        Free();
        return false;
    }
    buffer_ = static_cast<uint8_t*>(Ff().av_malloc(static_cast<size_t>(bytes)));
    if (buffer_ == nullptr || Ff().av_image_fill_arrays(planes_, lineSizes_, buffer_, target, width,
                                                        height, kRowAlign) < 0) {
        Free();
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    return true;
}

bool FrameConverter::Convert(const AVFrame* frame) {
    if (frame == nullptr || frame->width <= 0 || frame->height <= 0) return false;
    if (!Prepare(frame->width, frame->height, frame->format)) return false;
    return Ff().sws_scale(sws_, frame->data, frame->linesize, 0, frame->height, planes_,
                          lineSizes_) == frame->height;
}
