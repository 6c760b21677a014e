#pragma once
// Where a pane's bars sit over it, and what the frame-rate bar writes: plain functions of the
// pane's size, so that the rules read as tables.
#include <string>

#include "Platform/Ui/WinDef.h"

namespace lumet {

struct PaneBarRects {
    RECT toolBar;
    RECT titleBar;
    RECT infoBar;
    RECT gpsBar;
};

// For a pane whose window is at (left, top) with the width and the bottom given.
PaneBarRects BarRects(int left, int top, int width, int bottom);

// The bars' font height by the bar's width: 7, 12 or 16 pixels.
int BarFontHeight(int width);
// Where the frame-rate bar's text starts, from its left edge.
int InfoTextLeft(int width);
// "帧率：%.2f fps\n码率：%.2f Kbps", in Mbps from 1024 Kbps on.
std::string InfoBarText(float fps, float kbps);

}  // namespace lumet
