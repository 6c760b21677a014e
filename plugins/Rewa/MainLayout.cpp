/*
 * Computes the rectangles of the main dialog's pieces from its client area, the mode and the
 * full-screen flag, without touching a window. The lower pieces are measured up from the bottom
 * edge, so extra height goes to the grid and the device panel.
 */
#include "plugins/Rewa/MainLayout.h"

#include "plugins/Rewa/RewaGlobals.h"

namespace rewa {
namespace {

constexpr int kTabLeft = 50, kTabWidth = 90, kTabGap = 5, kTabTop = 3, kTabBottom = 24;
constexpr int kPanelWidth = 230, kGridLeft = 233;

}  // namespace

MainPlaces MainLayout(const CRect& c, int mode, bool fullScreen) {
    MainPlaces p;
    const long L = c.left, R = c.right, B = c.bottom;
    // With a left edge of 0 the tabs span 50 to 140, 145 to 235 and 240 to 330.
    long x = L + kTabLeft;
    for (CRect& tab : p.tabs) {
        tab = CRect(x, c.top + kTabTop, x + kTabWidth, c.top + kTabBottom);
        x = tab.right + kTabGap;
    }
    const long T = c.top + kTabBottom;
    // The label mode gives its query panel 10 pixels less and the records 24 more.
    const int query = mode == kLabelQueryMode ? 133 : 143;
    const int grid = mode == kLabelQueryMode ? 211 : 187;
    // Two less than the grid's offset, which leaves a two-pixel gap between grid and control bar.
    const int bar = mode == kLabelQueryMode ? 209 : 185;
    const int info = mode == kLabelQueryMode ? 160 : 136;
    p.devicePanel = CRect(L, T, L + kPanelWidth, B - query);
    p.query = CRect(L, B - query, L + kPanelWidth, B - 3);
    p.grid = fullScreen ? CRect(L, 0, R, B) : CRect(L + kGridLeft, T, R, B - grid);
    p.ctrlBar = CRect(L + kGridLeft, B - bar, R, B - info);
    p.recordInfo = CRect(L + kGridLeft, B - info, R, B - 3);
    return p;
}

}  // namespace rewa
