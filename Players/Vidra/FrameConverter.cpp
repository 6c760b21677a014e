/*
 * Converts decoded frames through cached swscale contexts, in one pass or two. Convert keeps the
 * frame's size and writes into the object's own buffer; ConvertInto lets the halver reduce the
 * source first, then goes straight to the target or through planar_. A Step may run only after its
 * Prepare has succeeded, which the && chains ensure. Calls reuse the contexts and buffers without
 * a lock, so one object must not be used by two threads at once.
 */
#include "Players/Vidra/FrameConverter.h"

#include "Players/Vidra/FfmpegBinding.h"

namespace {
// YUVJ420P has the same plane layout as YUV420P but full-range values.
bool IsPlanar420(int format) {
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}
}  // namespace

bool FrameConverter::Step::Prepare(int fromWidth, int fromHeight, int fromFormat, int toWidth,
                                   int toHeight, int toFormat) {
    if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0) return false;
    if (sws != nullptr && fromWidth == sourceWidth && fromHeight == sourceHeight &&
        fromFormat == sourceFormat && toWidth == width && toHeight == height &&
        toFormat == format) {
        return true;
    }
    // Also resets the remembered sizes and formats, so a failed creation below leaves the step
    // empty and the next call tries again.
    Free();
    // Scaling is for display; bilinear costs a fraction of bicubic's filter at a large step.
    const bool scaled = toWidth != fromWidth || toHeight != fromHeight;
    sws = Ff().sws_getContext(fromWidth, fromHeight, static_cast<AVPixelFormat>(fromFormat),
                              toWidth, toHeight, static_cast<AVPixelFormat>(toFormat),
                              scaled ? SWS_BILINEAR : SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (sws == nullptr) return false;
    sourceWidth = fromWidth;
    sourceHeight = fromHeight;
    sourceFormat = fromFormat;
    width = toWidth;
    height = toHeight;
    format = toFormat;
    return true;
}

bool FrameConverter::Step::Run(const uint8_t* const data[4], const int sourceLineSizes[4],
                               uint8_t* const planes[4], const int lineSizes[4]) const {
    // The whole source goes in as one slice from row 0, so any result other than the full target
    // height is a failure.
    return Ff().sws_scale(sws, data, sourceLineSizes, 0, sourceHeight, planes, lineSizes) == height;
}

void FrameConverter::Step::Free() {
    if (sws != nullptr) Ff().sws_freeContext(sws);
    sws = nullptr;
    sourceWidth = sourceHeight = width = height = 0;
    sourceFormat = format = -1;
}

FrameConverter::FrameConverter(int target) : target_(target) {}

FrameConverter::~FrameConverter() {
    // Step has no destructor, so its context would leak if it were not freed here.
    direct_.Free();
    toPlanar_.Free();
    toTarget_.Free();
}

bool FrameConverter::Convert(const AVFrame* frame) {
    return frame != nullptr &&
           direct_.Prepare(frame->width, frame->height, frame->format, frame->width, frame->height,
                           target_) &&
           own_.Prepare(target_, frame->width, frame->height) &&
           direct_.Run(frame->data, frame->linesize, own_.Planes(), own_.LineSizes());
}

bool FrameConverter::ConvertInto(const AVFrame* frame, int width, int height,
                                 uint8_t* const planes[4], const int lineSizes[4]) {
    if (frame == nullptr || width <= 0 || height <= 0) return false;
    const PlanarPicture source = halver_.Reduce(frame, width, height);
    // Compared with the reduced size: a 4:2:0 picture of 1920x1080 halved to 960x540 for a 960x540
    // target needs no more scaling and takes one pass.
    const bool scaled = width != source.width || height != source.height;
    // swscale converts 4:2:0 to packed pixels at one size with vector code, but scales into
    // packed pixels with plain code; 4:2:0 sides must be even.
    const bool twoPasses = scaled && IsPlanar420(source.format) && !IsPlanar420(target_) &&
                           width % 2 == 0 && height % 2 == 0;
    if (!twoPasses) {
        return direct_.Prepare(source.width, source.height, source.format, width, height,
                               target_) &&
               direct_.Run(source.data, source.lineSizes, planes, lineSizes);
    }
    // For example, 1280x720 in 4:2:0 bound for 960x540 BGRA is scaled into planar_ at 960x540,
    // then converted at that size. A target width of 961 is odd and would have taken the direct
    // pass above.
    return toPlanar_.Prepare(source.width, source.height, source.format, width, height,
                             source.format) &&
           planar_.Prepare(source.format, width, height) &&
           toPlanar_.Run(source.data, source.lineSizes, planar_.Planes(), planar_.LineSizes()) &&
           toTarget_.Prepare(width, height, source.format, width, height, target_) &&
           toTarget_.Run(planar_.Planes(), planar_.LineSizes(), planes, lineSizes);
}
