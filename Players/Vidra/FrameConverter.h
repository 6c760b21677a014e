#pragma once
// Converts decoded pictures to one pixel format, at their own size or scaled to another, reusing
// its converters and buffers while the sizes and the format stay.
#include <cstdint>

#include "Players/Vidra/PictureBuffer.h"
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
    // Scaled to width x height into the caller's planes, which hold a picture of the format; a
    // packed format's rows need room for the width rounded up to 16 pixels, since swscale's
    // vector code converts whole groups of 16.
    // A 4:2:0 picture at least twice the size across or down is halved that way first; a 4:2:0
    // picture bound for a packed format at an even size is scaled in 4:2:0 and then converted
    // at that size, two passes that cost swscale about two thirds of its one.
    bool ConvertInto(const AVFrame* frame, int width, int height, uint8_t* const planes[4],
                     const int lineSizes[4]);

    // The last picture Convert made.
    uint8_t* const* Planes() const { return own_.Planes(); }
    const int* LineSizes() const { return own_.LineSizes(); }
    int Width() const { return own_.Width(); }
    int Height() const { return own_.Height(); }

private:
    // One swscale context, remade when a size or a format changes.
    struct Step {
        SwsContext* sws = nullptr;
        int sourceWidth = 0;
        int sourceHeight = 0;
        int sourceFormat = -1;
        int width = 0;
        int height = 0;
        int format = -1;

        bool Prepare(int sourceWidth, int sourceHeight, int sourceFormat, int width, int height,
                     int format);
        // The rows written are the target's.
        bool Run(const uint8_t* const data[4], const int sourceLineSizes[4],
                 uint8_t* const planes[4], const int lineSizes[4]) const;
        void Free();
    };

    const int target_;
    PictureHalver halver_;
    Step direct_;
    Step toPlanar_;         // the scaling pass of two, in the source's 4:2:0 format
    Step toTarget_;         // the converting pass of two, at the target's size
    PictureBuffer own_;     // Convert's result
    PictureBuffer planar_;  // between the two passes
};
