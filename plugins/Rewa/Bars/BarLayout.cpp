/*
 * Turns a bar's client rectangle into button positions by plain arithmetic, without touching a
 * window, so the bars can recompute them at each resize.
 */
#include "plugins/Rewa/Bars/BarLayout.h"

namespace rewa {
namespace {

constexpr int kSmallButton = 24;
constexpr int kLeftGroupEnd = 151;  // 3 + the four places of the left group
constexpr int kCtrlStep = 48;

}  // namespace

FloatBarPlaces FloatBarLayout(const CRect& c) {
    FloatBarPlaces p;
    if (c.IsRectEmpty()) return p;
    p.empty = false;
    const int y = c.bottom - 25;
    const int x = c.left + 3;
    p.play = CPoint(x, y);
    p.stop = CPoint(x + 37, y);
    p.slower = CPoint(x + 74, y);
    p.faster = CPoint(x + 111, y);
    const int xr = c.right - 3 * kSmallButton - 5;
    // With c.left at 0, a width of 228 gives xr = 151 and the group just fits; at 227 xr is 150
    // and it does not.
    p.rightGroupFits = xr >= c.left + kLeftGroupEnd;
    for (int i = 0; i < 3; ++i) p.rightGroup[i] = CPoint(xr + kSmallButton * i, y);
    p.expand = CPoint(c.right - 20, y + 1);
    return p;
}

CtrlBarPlaces CtrlBarLayout(const CRect& c) {
    CtrlBarPlaces p;
    const int y = c.bottom - 44;
    // A width of 1000 from 0 gives 284, which the next step lowers to 282.
    int x = (c.Width() - 9 * kCtrlStep) / 2 + c.left;
    x -= ((x % 6) + 6) % 6;  // down to a multiple of 6, also below 0
    for (int i = 0; i < 4; ++i) p.layouts[i] = CPoint(x + kCtrlStep * i, y);
    p.stopAll = CPoint(x + 195, y);
    p.fullScreen = CPoint(x + 243, y);
    p.volume = CPoint(x + 294, y);
    return p;
}

}  // namespace rewa
