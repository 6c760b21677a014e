/*
 * Works out one rectangle per window, row by row in a grid; windows the layout does not show keep
 * an empty one.
 */
#include "FilePlayer/Video/VideoLayout.h"

namespace spoolet {

std::array<CRect, kWindowCount> ComputeVideoLayout(int layout, int current, int width,
                                                   int height) {
    std::array<CRect, kWindowCount> rects{};
    if (layout >= 1 && layout <= 4) {
        const int n = layout;
        for (int d = 0; d < n; ++d) {
            for (int c = 0; c < n; ++c) {
                CRect& r = rects[c + n * d];
                r.left = c * (width / n);
                r.top = d * (height / n);
                // The last column and row take up the division's remainder: 100 pixels in 3
                // columns end at 33, 66 and 100.
                r.right = c == n - 1 ? width : (width / n) * (c + 1);
                r.bottom = d == n - 1 ? height : (height / n) * (d + 1);
            }
        }
        for (CRect& r : rects) {
            // Unused cells are skipped, as shrinking an empty rectangle would turn it inside out.
            if (!r.IsRectEmpty()) r.DeflateRect(1, 1);
        }
    } else if (layout == kSingleLayout && current >= 1 && current <= kWindowCount) {
        rects[current - 1] = CRect(1, 1, width - 1, height - 1);
    }
    return rects;
}

}  // namespace spoolet
