/*
 * Computes the pane's rectangles from the client area and the two open flags, top to bottom: the
 * camera section first, then the strategy section, whose position depends on the first.
 */
#include "plugins/Panox/Strategy/StrategyPaneLayout.h"

namespace panox {
namespace {
constexpr int kHeaderHeight = 24;
constexpr int kHeadersHeight = 49;  // two headers and the pixel between them
constexpr int kButtonSize = 16;

CRect Box(long x, long y, long width, long height) { return CRect(x, y, x + width, y + height); }
}  // namespace

StrategyPaneLayout CalcStrategyPaneLayout(const CRect& client, bool cameraOpen,
                                          bool strategyOpen) {
    const int open = (cameraOpen ? 1 : 0) + (strategyOpen ? 1 : 0);
    // With no section open the divisor is 1, which avoids a division by zero. A client height of
    // 449 gives 400 for one open section and 200 each for two.
    const long h = (client.Height() - kHeadersHeight) / (open > 0 ? open : 1);
    const long width = client.Width();
    StrategyPaneLayout l;
    l.cameraHeader = Box(client.left, client.top, width, kHeaderHeight);
    l.cameraButton = Box(client.right - 21, client.top + 4, kButtonSize, kButtonSize);
    l.devicePanel = cameraOpen ? Box(client.left, 25, width, h) : CRect(0, 0, 0, 0);
    // With h at 200 the strategy header starts at 225, or at 25 when the camera section is closed.
    const long y2 = cameraOpen ? 25 + h : 25;
    l.strategyHeader = Box(client.left, y2, width, kHeaderHeight);
    l.strategyButton = Box(client.right - 21, y2 + 4, kButtonSize, kButtonSize);
    l.strategyTree = strategyOpen ? Box(client.left, y2 + 25, width, h) : CRect(0, 0, 0, 0);
    return l;
}

}  // namespace panox
