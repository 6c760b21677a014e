/*
 * Turns a layout number and a client size into slot rectangles, without touching any window. An
 * empty rectangle means a hidden slot, and r * k + c numbers the cells row by row from the top
 * left.
 */
#include "plugins/Rewa/Grid/GridRects.h"

namespace rewa {

int WindowCountOf(int layout) { return layout >= 1 && layout <= 4 ? layout * layout : 0; }

int LayoutForCount(int count) {
    if (count == 1) return 1;
    if (count < 1 || count <= 4) return 2;
    if (count <= 9) return 3;
    return 4;
}

std::array<CRect, kWindowCount> GridRects(int width, int height, int layout, int selected,
                                          const std::array<bool, kWindowCount>& exists) {
    std::array<CRect, kWindowCount> rects{};
    if (layout == kMaximised) {
        if (selected >= 1 && selected <= kWindowCount && exists[selected - 1])
            rects[selected - 1] = CRect(1, 1, width - 1, height - 1);
        return rects;
    }
    if (layout < 1 || layout > 4) return rects;
    const int k = layout;
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) {
            CRect& rc = rects[r * k + c];
            rc = CRect(width / k * c, height / k * r, width / k * (c + 1), height / k * (r + 1));
            // Integer division loses pixels, which the last column and row take: a width of 100 in
            // three columns gives 0-33, 33-66 and 66-100.
            if (c == k - 1) rc.right = width;
            if (r == k - 1) rc.bottom = height;
        }
    }
    for (int i = 0; i < kWindowCount; ++i) {
        if (exists[i] && !rects[i].IsRectEmpty()) rects[i].DeflateRect(1, 1);
    }
    return rects;
}

}  // namespace rewa
