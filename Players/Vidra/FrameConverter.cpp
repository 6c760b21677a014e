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

// A new size or format makes a new converter; the buffer follows on its first use.
bool FrameConverter::PrepareContext(int sourceWidth, int sourceHeight, int format, int width,
                                    int height) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return false;
    if (width <= 0 || height <= 0) return false;
    if (sws_ != nullptr && sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
        format == format_ && width == width_ && height == height_) {
        return true;
    }
    Free();
    // Scaling is for display; bilinear costs a fraction of bicubic's filter at a large step.
    const bool scaled = width != sourceWidth || height != sourceHeight;
    sws_ = Ff().sws_getContext(sourceWidth, sourceHeight, static_cast<AVPixelFormat>(format),
                               width, height, static_cast<AVPixelFormat>(target_),
                               scaled ? SWS_BILINEAR : SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (sws_ == nullptr) return false;
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    format_ = format;
    width_ = width;
    height_ = height;
    return true;
}

bool FrameConverter::PrepareBuffer() {
    if (buffer_ != nullptr) return true;
    const auto target = static_cast<AVPixelFormat>(target_);
    const int bytes = Ff().av_image_get_buffer_size(target, width_, height_, kRowAlign);
    if (bytes <= 0) return false;
    buffer_ = static_cast<uint8_t*>(Ff().av_malloc(static_cast<size_t>(bytes)));
    if (buffer_ == nullptr || Ff().av_image_fill_arrays(planes_, lineSizes_, buffer_, target,
                                                        width_, height_, kRowAlign) < 0) {
        Free();
        return false;
    }
    return true;
}

bool FrameConverter::Convert(const AVFrame* frame) {
    if (frame == nullptr ||
        !PrepareContext(frame->width, frame->height, frame->format, frame->width,
                        frame->height) ||
        !PrepareBuffer()) {
        return false;
    }
    return Ff().sws_scale(sws_, frame->data, frame->linesize, 0, frame->height, planes_,
                          lineSizes_) == frame->height;
}

bool FrameConverter::ConvertInto(const AVFrame* frame, int width, int height,
                                 uint8_t* const planes[4], const int lineSizes[4]) {
    if (frame == nullptr || width <= 0 || height <= 0) return false;
    const PlanarPicture source = halver_.Reduce(frame, width, height);
    if (!PrepareContext(source.width, source.height, source.format, width, height)) return false;
    // The written height is the target's.
    return Ff().sws_scale(sws_, source.data, source.lineSizes, 0, source.height, planes,
                          lineSizes) == height;
}
