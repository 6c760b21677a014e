/*
 * Computes the page's child rectangles without touching a window: PanelRatioAfterDrag turns a
 * splitter position into a ratio, and CalcMainDialogLayout turns that ratio back into a position
 * within the limits.
 */
#include "plugins/Lumet/MainDialogLayout.h"

namespace lumet {
namespace {

constexpr int kPanelWidth = 215;
constexpr int kSplitterWidth = 5;
constexpr int kPanelBottomGap = 3;
constexpr int kGridBottomGap = 55;
constexpr float kNotDragged = 0.000001f;

RECT Sized(long x, long y, long width, long height) { return RECT{x, y, x + width, y + height}; }

}  // namespace

MainDialogLayout CalcMainDialogLayout(const RECT& client, float ratio, bool fullScreen) {
    MainDialogLayout out;
    const long l = client.left, t = client.top, r = client.right, b = client.bottom;
    if (fullScreen) {
        out.gridOnly = true;
        out.grid = client;
        return out;
    }
    out.splitterLower = l + 3;
    out.splitterUpper = kSplitterUpperLimit;
    const long panelHeight = b - kPanelBottomGap - t;
    // Written as a negation so that NaN, like 0 and negative ratios, takes the fixed layout.
    if (!(ratio > kNotDragged)) {
        out.panel = Sized(l, t, kPanelWidth, panelHeight);
        out.splitter = Sized(l + kPanelWidth, t, kSplitterWidth, panelHeight);
        const long gridLeft = l + kPanelWidth + kSplitterWidth;
        out.grid = Sized(gridLeft, t, r - gridLeft, b - kGridBottomGap - t);
        out.ctrlBar = Sized(gridLeft, b - 53, r - gridLeft, 50);
        return out;
    }
    // In a client area from 0 to 1000, a ratio of 0.25 puts the splitter at 250 and the grid at
    // 255; 0.5 gives 500, which is pulled back to 298, and 0.0005 gives 0, raised to 1.
    long x = static_cast<long>(static_cast<float>(r - l) * ratio);
    if (x + 2 < l + 3)
        x = l + 1;
    else if (x + 2 > kSplitterUpperLimit)
        x = kSplitterUpperLimit - 2;
    out.splitter = Sized(x, t, kSplitterWidth, panelHeight);
    out.panel = Sized(l, t, x - l, panelHeight);
    const long gridLeft = l + x + kSplitterWidth;
    out.grid = Sized(gridLeft, t, r - gridLeft, b - kGridBottomGap - t);
    out.ctrlBar = Sized(gridLeft, b - 50, r - gridLeft, 47);
    return out;
}

float PanelRatioAfterDrag(int splitterLeft, int clientWidth) {
    if (clientWidth <= 0) return 0.0f;
    return static_cast<float>(splitterLeft) / static_cast<float>(clientWidth);
}

}  // namespace lumet
