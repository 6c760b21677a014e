/*
 * Converts decoded frames with one cached swscale context, kept in context_. ToBgraInto writes
 * straight into the caller's rows, while ToBgr24 and ToI420 go through Convert, which lays the
 * planes out in buffer_. Both share that buffer, so pointers from one converted picture hold only
 * until the next conversion.
 */
#include "Platform/VendorPlayers/Core/PictureConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace vpcore {

// The cached context is made again whenever a size or a format changes.
bool PictureConverter::Scale(const AVFrame* frame, int format, int width, int height,
                             uint8_t* const planes[4], const int strides[4]) {
    if (frame == nullptr || frame->width <= 0 || frame->height <= 0) return false;
    if (width <= 0 || height <= 0) return false;
    // sws_getCachedContext frees the old context itself when it cannot reuse it, so context_ gives
    // up ownership first; otherwise the reset below could free it a second time.
    SwsContext* context = sws_getCachedContext(
        context_.release(), frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
        width, height, static_cast<AVPixelFormat>(format), SWS_BILINEAR, nullptr, nullptr,
        nullptr);
    context_.reset(context);
    if (context == nullptr) return false;
    // The height of the picture written, which is the target's.
    return sws_scale(context, frame->data, frame->linesize, 0, frame->height, planes, strides) ==
           height;
}

// At the picture's own size, into the converter's buffer.
bool PictureConverter::Convert(const AVFrame* frame, int format, uint8_t* planes[4],
                               int strides[4]) {
    if (frame == nullptr || frame->width <= 0 || frame->height <= 0) return false;
    const auto target = static_cast<AVPixelFormat>(format);
    // Alignment 1 here and in av_image_fill_arrays packs rows without padding, and the two must
    // agree: a BGR24 row 101 pixels wide takes 303 bytes, not 304.
    const int size = av_image_get_buffer_size(target, frame->width, frame->height, 1);
    if (size <= 0) return false;
    buffer_.resize(static_cast<size_t>(size));
    if (av_image_fill_arrays(planes, strides, buffer_.data(), target, frame->width, frame->height,
                             1) < 0)
        return false;
    return Scale(frame, format, frame->width, frame->height, planes, strides);
}

bool PictureConverter::ToBgraInto(const AVFrame* frame, int width, int height, uint8_t* rows,
                                  int stride) {
    // BGRA is a packed format, so only the first plane and stride are used. The caller's memory
    // must hold height rows, each with room for width * 4 bytes.
    uint8_t* const planes[4] = {rows, nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    return Scale(frame, AV_PIX_FMT_BGRA, width, height, planes, strides);
}

bool PictureConverter::ToBgr24(const AVFrame* frame, const uint8_t** rows, int* stride) {
    uint8_t* planes[4];
    int strides[4];
    if (!Convert(frame, AV_PIX_FMT_BGR24, planes, strides)) return false;
    *rows = planes[0];
    *stride = strides[0];
    return true;
}

bool PictureConverter::ToI420(const AVFrame* frame, Picture& picture) {
    if (frame == nullptr) return false;
    picture.width = frame->width;
    picture.height = frame->height;
    // Both formats have the same plane layout, so no pixels are copied and the picture points into
    // the frame. YUVJ420P's full-range values go out as they are.
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
        for (int i = 0; i < 3; ++i) {
            picture.plane[i] = frame->data[i];
            picture.stride[i] = frame->linesize[i];
        }
        return true;
    }
    uint8_t* planes[4];
    int strides[4];
    if (!Convert(frame, AV_PIX_FMT_YUV420P, planes, strides)) return false;
    for (int i = 0; i < 3; ++i) {
        picture.plane[i] = planes[i];
        picture.stride[i] = strides[i];
    }
    return true;
}

}  // namespace vpcore
