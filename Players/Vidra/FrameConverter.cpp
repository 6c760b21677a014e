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
    sourceWidth_ = sourceHeight_ = width_ = height_ = 0;
    format_ = -1;
}

bool FrameConverter::Prepare(int sourceWidth, int sourceHeight, int format, int width,
                             int height) {
    if (sws_ != nullptr && sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
        format == format_ && width == width_ && height == height_) {
        return true;
    }
    Free();
    const auto target = static_cast<AVPixelFormat>(target_);
    // Scaling is for display; bilinear costs a fraction of bicubic's filter at a large step.
    const bool scaled = width != sourceWidth || height != sourceHeight;
    sws_ = Ff().sws_getContext(sourceWidth, sourceHeight, static_cast<AVPixelFormat>(format),
                               width, height, target, scaled ? SWS_BILINEAR : SWS_BICUBIC,
                               nullptr, nullptr, nullptr);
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
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    format_ = format;
    width_ = width;
    height_ = height;
    return true;
}

bool FrameConverter::Convert(const AVFrame* frame, int width, int height) {
    if (frame == nullptr || frame->width <= 0 || frame->height <= 0) return false;
    if (width < 0 || height < 0) return false;
    if (width == 0) width = frame->width;
    if (height == 0) height = frame->height;
    if (!Prepare(frame->width, frame->height, frame->format, width, height)) return false;
    return Ff().sws_scale(sws_, frame->data, frame->linesize, 0, frame->height, planes_,
                          lineSizes_) == height_;
}
