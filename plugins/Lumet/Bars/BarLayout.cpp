/*
 * Turns a pane's width into stepped bar rectangles, font heights and text columns. The steps break
 * at 100, 200 and 400 pixels, and each limit belongs to the narrower step.
 */
#include "plugins/Lumet/Bars/BarLayout.h"

#include "plugins/Lumet/Pane/PaneTexts.h"

namespace lumet {
namespace {

RECT At(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

}  // namespace

PaneBarRects BarRects(int left, int top, int width, int bottom) {
    PaneBarRects r{};
    r.toolBar = At(left, bottom - 30, width, 30);
    r.titleBar = At(left, top, width, 24);
    if (width <= 100)
        r.infoBar = At(left, bottom - 45, width, 20);
    else if (width <= 200)
        r.infoBar = At(left, bottom - 60, width, 48);
    else if (width <= 400)
        r.infoBar = At(left, bottom - 60, width, 50);
    else
        r.infoBar = At(left, bottom - 80, width, 50);
    // Up to 100 pixels the GPS bar has height 0: an empty rectangle, not a missing one.
    if (width <= 100)
        r.gpsBar = At(left, bottom - 40, width, 0);
    else if (width <= 400)
        r.gpsBar = At(left, bottom - 50, width, 30);
    else
        r.gpsBar = At(left, bottom - 70, width, 30);
    return r;
}

int BarFontHeight(int width) { return width <= 100 ? 7 : width <= 400 ? 12 : 16; }

int InfoTextLeft(int width) {
    if (width <= 100) return width - 60;
    if (width <= 200) return width - 93;
    if (width <= 400) return width - 95;
    return width - 130;
}

std::string InfoBarText(float fps, float kbps) {
    // The unit changes at the limit itself: 1024 gives "1.00 Mbps" and 1536 gives "1.50 Mbps".
    if (kbps >= 1024.0f)
        return Format("帧率：%.2f fps\n码率：%.2f Mbps", fps, kbps / 1024.0f);
    return Format("帧率：%.2f fps\n码率：%.2f Kbps", fps, kbps);
}

}  // namespace lumet
