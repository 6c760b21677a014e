/*
 * Computes where the children of the control bar and the tool bar go, as pairs of control id and
 * rectangle, without touching a window.
 */
#include "FilePlayer/Video/BarLayout.h"

namespace spoolet {
namespace {
CRect At(long x, long y, long width, long height) { return CRect(x, y, x + width, y + height); }
}  // namespace

BarPlaces ComputeControlBarLayout(const CRect& c) {
    // Half and centre are distances from zero, so the rectangle should start at (0, 0). For 400 x
    // 100, 3003 spans x 159 to 209, and 3004 starts at 210.
    const long half = (c.bottom - c.top) / 2;
    const long centre = (c.right - c.left) / 2;
    const long row = half + 1;
    return {
        {0, At(c.left + 10, c.top + 12, c.right - c.left - 20, 5)},
        {3006, At(centre - 103, row, 30, 30)},
        {3005, At(centre - 72, row, 30, 30)},
        {3003, At(centre - 41, half - 12, 50, 50)},
        {3009, At(centre - 41, half - 12, 50, 50)},
        {3004, At(centre + 10, row, 30, 30)},
        {3001, At(centre + 41, row, 30, 30)},
        {3002, At(centre + 72, row, 30, 30)},
        {3007, At(centre + 103, row, 30, 30)},
        {3008, At(c.right - 50, c.bottom - 40, 30, 30)},
        {3010, At(c.left + 20, c.bottom - 40, 30, 30)},
        {3011, At(c.left + 20, c.bottom - 40, 30, 30)},
    };
}

BarPlaces ComputeToolBarLayout(const CRect& c) {
    // Steps of 31 leave one pixel between 30-pixel buttons; 3004 and 3006 share a place.
    const auto button = [&](long fromRight) { return At(c.right - fromRight, 1, 30, 30); };
    return {
        {3001, button(155)}, {3002, button(124)}, {3003, button(93)},
        {3004, button(62)},  {3006, button(62)},  {3005, button(31)},
        {3007, At(c.left + 5, c.top + 10, 295, c.bottom - c.top - 12)},
    };
}

}  // namespace spoolet
