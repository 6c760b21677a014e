/*
 * Packs a picture into one contiguous block by copying only the visible bytes of each row and
 * dropping the stride's padding. An empty picture answers 0 and leaves out untouched.
 */
#include "Platform/VendorPlayers/Core/PicturePacking.h"

#include <cstring>

namespace vpcore {
namespace {

uint8_t* CopyRows(uint8_t* to, const uint8_t* from, int stride, int width, int rows) {
    for (int r = 0; r < rows; ++r) {
        std::memcpy(to, from + static_cast<size_t>(r) * stride, static_cast<size_t>(width));
        to += width;
    }
    return to;
}

}  // namespace

size_t PackPlanes(const Picture& picture, ChromaOrder order, std::vector<uint8_t>& out) {
    const int w = picture.width;
    const int h = picture.height;
    if (w <= 0 || h <= 0) return 0;
    const size_t luma = static_cast<size_t>(w) * h;
    // Odd sizes round down: 5 x 3 gives 15 luma bytes and 2 x 1 for each chroma plane, 19 in all.
    const size_t chroma = static_cast<size_t>(w / 2) * (h / 2);
    out.resize(luma + 2 * chroma);
    const int first = order == ChromaOrder::kUV ? 1 : 2;
    const int second = order == ChromaOrder::kUV ? 2 : 1;
    uint8_t* p = CopyRows(out.data(), picture.plane[0], picture.stride[0], w, h);
    p = CopyRows(p, picture.plane[first], picture.stride[first], w / 2, h / 2);
    CopyRows(p, picture.plane[second], picture.stride[second], w / 2, h / 2);
    return out.size();
}

}  // namespace vpcore
