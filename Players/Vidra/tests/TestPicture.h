#pragma once
// A picture over a buffer of the test's own, filled with a pattern (not reference-counted:
// a reference to it copies the pixels).
#include <vector>

#include "Players/Vidra/FfmpegBinding.h"

namespace vidratest {

struct TestPicture {
    TestPicture(int width, int height, AVPixelFormat format) : frame(Ff().av_frame_alloc()) {
        frame->format = format;
        frame->width = width;
        frame->height = height;
        bytes.resize(static_cast<size_t>(Ff().av_image_get_buffer_size(format, width, height, 1)));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + i / 251 + 1);
        Ff().av_image_fill_arrays(frame->data, frame->linesize, bytes.data(), format, width, height,
                                  1);
    }
    ~TestPicture() { Ff().av_frame_free(&frame); }
    TestPicture(const TestPicture&) = delete;
    TestPicture& operator=(const TestPicture&) = delete;

    AVFrame* frame;
    std::vector<uint8_t> bytes;
};

}  // namespace vidratest
