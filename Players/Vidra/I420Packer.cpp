/*
 * Copies a decoded picture into one contiguous 4:2:0 buffer, converting it first when its layout
 * differs. The buffer is reused, so what Data points to holds only until the next Pack.
 */
#include "Players/Vidra/I420Packer.h"

#include <cstddef>
#include <cstring>

#include "Players/Vidra/FfmpegBinding.h"

I420Packer::I420Packer() : toI420_(AV_PIX_FMT_YUV420P) {}

int I420Packer::PackedBytes(int width, int height) {
    // Halves round down: 5 x 3 gives 15 + 2 x 2 x 1 = 19 bytes. PackPlanes rounds the same way
    // with its shifts, so it fills the buffer exactly.
    return width * height + 2 * (width / 2) * (height / 2);
}

bool I420Packer::Pack(const AVFrame* frame) {
    if (frame == nullptr || frame->width <= 0 || frame->height <= 0) return false;
    // YUVJ420P has the same planes as YUV420P and differs only in its value range.
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
        PackPlanes(frame->data, frame->linesize, frame->width, frame->height);
        return true;
    }
    // Reading another layout's planes as 4:2:0 could run past them.
    if (!toI420_.Convert(frame)) return false;
    PackPlanes(toI420_.Planes(), toI420_.LineSizes(), frame->width, frame->height);
    return true;
}

void I420Packer::PackPlanes(uint8_t* const* planes, const int* lineSizes, int width, int height) {
    packed_.resize(static_cast<size_t>(PackedBytes(width, height)));
    uint8_t* out = packed_.data();
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int rows = height >> shift;
        const int bytes = width >> shift;
        for (int r = 0; r < rows; ++r) {
            std::memcpy(out, planes[plane] + static_cast<ptrdiff_t>(r) * lineSizes[plane], bytes);
            out += bytes;
        }
    }
}
