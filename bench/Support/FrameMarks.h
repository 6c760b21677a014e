#pragma once
// Frame numbers drawn into a benchmark's test pattern and read back from a painted picture:
// eight cells across the top eighth of the picture, cell b white when bit b of the frame's
// number in the pattern is set, black otherwise. A window that never painted a picture then
// shows a gap in the numbers it painted, however far the screen runs behind the stream.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kvbench {

constexpr int kMarkBits = 8;
constexpr int kMarkedFrames = 1 << kMarkBits;  // numbers repeat after this many frames

// The ffmpeg filter chain that draws the numbers (frame n of the pattern shows n).
inline std::string FrameMarkFilter() {
    std::string chain = "drawbox=x=0:y=0:w=iw:h=ih/8:color=black:t=fill";
    for (int bit = 0; bit < kMarkBits; ++bit) {
        chain += ",drawbox=x=iw*" + std::to_string(bit) + "/" + std::to_string(kMarkBits) +
                 ":y=0:w=iw/" + std::to_string(kMarkBits) +
                 ":h=ih/8:color=white:t=fill:enable='mod(floor(n/" + std::to_string(1 << bit) +
                 "),2)'";
    }
    return chain;
}

// The number marked in a 32-bit BGRA picture of width x height (rows stride bytes apart), or -1
// when the picture is too small to carry it. Each cell is read at its centre, clear of the blur
// the scaling and the coding leave at its edges.
inline int ReadFrameMark(const uint8_t* pixels, int width, int height, int stride) {
    if (pixels == nullptr || width < 4 * kMarkBits || height < 16) return -1;
    const int y = height / 16;
    int mark = 0;
    for (int bit = 0; bit < kMarkBits; ++bit) {
        const int x = (2 * bit + 1) * width / (2 * kMarkBits);
        const uint8_t* pixel =
            pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
        if (pixel[1] >= 128) mark |= 1 << bit;  // green: white against black
    }
    return mark;
}

}  // namespace kvbench
