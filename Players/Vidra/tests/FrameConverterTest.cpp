// Pictures converted to 32-bit BGR at a pane's size: a picture at least twice the pane's width or
// height is first halved that way (the means of 2x1, 1x2 or 2x2 blocks), a 4:2:0 picture is scaled
// in 4:2:0 and then converted, and what the pane shows stays what swscale's bilinear scaling in one
// pass shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/FrameConverter.h"
#include "Players/Vidra/tests/TestPicture.h"

using vidratest::TestPicture;

namespace frame_converter_test {

using Sample = std::function<uint8_t(int plane, int x, int y)>;

void Fill(TestPicture& picture, const Sample& sample) {
    AVFrame* f = picture.frame;
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int width = (f->width + shift) >> shift;
        const int height = (f->height + shift) >> shift;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                f->data[plane][y * f->linesize[plane] + x] = sample(plane, x, y);
    }
}

// Smooth ramps across the whole picture in every plane, as in most of a camera's picture.
Sample Ramps(int width, int height) {
    return [width, height](int plane, int x, int y) -> uint8_t {
        const int shift = plane == 0 ? 0 : 1;
        const int w = width >> shift;
        const int h = height >> shift;
        if (plane == 0) return static_cast<uint8_t>(16 + (x + y) * 219 / (w + h));
        return static_cast<uint8_t>(plane == 1 ? 64 + y * 128 / h : 64 + x * 128 / w);
    };
}

// Into rows with room for a whole last group of 16 pixels, as the surface's; returned packed.
std::vector<uint8_t> Converted(FrameConverter& converter, const AVFrame* frame, int width,
                               int height) {
    const int stride = (width + 15) / 16 * 16 * 4;
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * height);
    uint8_t* const planes[4] = {rows.data(), nullptr, nullptr, nullptr};
    const int lineSizes[4] = {stride, 0, 0, 0};
    EXPECT_TRUE(converter.ConvertInto(frame, width, height, planes, lineSizes));
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows.data() + static_cast<size_t>(y) * stride;
        out.insert(out.end(), row, row + width * 4);
    }
    return out;
}

// swscale's own bilinear scaling in one pass, what the panes showed before.
std::vector<uint8_t> OnePass(const AVFrame* frame, int width, int height) {
    SwsContext* sws = Ff().sws_getContext(frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), width, height,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    uint8_t* const planes[4] = {out.data(), nullptr, nullptr, nullptr};
    const int lineSizes[4] = {width * 4, 0, 0, 0};
    Ff().sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, lineSizes);
    Ff().sws_freeContext(sws);
    return out;
}

struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    long total = 0;
    long count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;  // the unused byte
        const int step = std::abs(a[i] - b[i]);
        total += step;
        ++count;
        if (step > d.largest) d.largest = step;
    }
    d.mean = static_cast<double>(total) / count;
    return d;
}

struct PaneCase {
    int sourceWidth, sourceHeight, width, height;
    bool onePass;  // swscale's one pass alone, byte for byte
};

class FrameConverterPanes : public ::testing::TestWithParam<PaneCase> {};

TEST_P(FrameConverterPanes, ThePaneLooksAsSwscalesBilinearScalingMadeIt) {
    const PaneCase c = GetParam();
    for (AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P}) {
        TestPicture picture(c.sourceWidth, c.sourceHeight, format);
        Fill(picture, Ramps(c.sourceWidth, c.sourceHeight));
        FrameConverter converter(AV_PIX_FMT_BGRA);
        // Twice: the second conversion reuses the halver's buffers and the converter.
        Converted(converter, picture.frame, c.width, c.height);
        const std::vector<uint8_t> pane = Converted(converter, picture.frame, c.width, c.height);
        const Difference d = Compare(pane, OnePass(picture.frame, c.width, c.height));
        if (c.onePass) {
            EXPECT_EQ(d.largest, 0) << c.width << "x" << c.height;
        } else {
            // The colour planes reach the pane's size in the converting pass, within a few
            // steps of where the one pass puts them.
            EXPECT_LT(d.mean, 1.5) << c.width << "x" << c.height;
            EXPECT_LE(d.largest, 8) << c.width << "x" << c.height;
        }
        // The surface paints the pixels as they are: each fourth byte must say opaque.
        for (size_t i = 3; i < pane.size(); i += 4) ASSERT_EQ(pane[i], 0xFF) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameConverterPanes,
    ::testing::Values(PaneCase{1920, 1080, 960, 540, false},   // a 2x2 grid
                      PaneCase{1920, 1080, 480, 270, false},   // 4x4: halved twice
                      PaneCase{1920, 1080, 700, 390, false},   // halved, then scaled
                      PaneCase{1920, 1080, 200, 120, false},   // 480x270 does not halve evenly
                      PaneCase{1920, 1080, 1000, 560, false},  // not half the size
                      PaneCase{1918, 1078, 480, 270, false},   // sides that do not halve evenly
                      PaneCase{704, 576, 422, 254, false},     // D1 in one of 16 panes
                      PaneCase{704, 576, 1698, 1022, false},   // D1 over a whole page
                      PaneCase{704, 576, 423, 289, true},      // odd sides: no 4:2:0 between
                      PaneCase{1920, 1080, 1920, 1080, true}));

// Detail finer than the pane's pixels averages out instead of beating into a pattern, whichever
// way the picture is halved.
TEST(FrameConverter, DetailFinerThanThePanesPixelsBecomesItsMean) {
    struct Case {
        int sourceWidth, sourceHeight, width, height;
        int dx, dy;  // the step between alternating samples
    };
    for (const Case c : {Case{1920, 1080, 480, 270, 1, 1},    // checks, halved both ways
                         Case{704, 576, 422, 254, 0, 1},      // lines, halved down only
                         Case{1920, 540, 480, 400, 1, 0}}) {  // columns, halved across only
        TestPicture picture(c.sourceWidth, c.sourceHeight, AV_PIX_FMT_YUV420P);
        Fill(picture, [&c](int plane, int x, int y) -> uint8_t {
            if (plane != 0) return 128;
            return (x * c.dx + y * c.dy) % 2 == 0 ? 16 : 235;
        });
        FrameConverter converter(AV_PIX_FMT_BGRA);
        const std::vector<uint8_t> pane = Converted(converter, picture.frame, c.width, c.height);
        for (size_t i = 0; i < pane.size(); ++i) {
            if (i % 4 == 3) continue;
            ASSERT_NEAR(pane[i], pane[0], 1) << c.width << "x" << c.height << " byte " << i;
        }
        // The mean of 16 and 235 in video levels is a middle grey.
        EXPECT_NEAR(pane[0], 128, 3) << c.width << "x" << c.height;
    }
}

// A picture in a format the halver does not take is scaled by swscale alone.
TEST(FrameConverter, OtherFormatsAreScaledInOnePass) {
    TestPicture picture(640, 480, AV_PIX_FMT_YUV422P);
    FrameConverter converter(AV_PIX_FMT_BGRA);
    EXPECT_EQ(Converted(converter, picture.frame, 160, 120), OnePass(picture.frame, 160, 120));
}

}  // namespace frame_converter_test
