#pragma once
// Where the page puts its children: the device panel on the left, the splitter, the grid on
// the right and the control bar under it, as functions of the client rectangle. Until the
// splitter is first dragged the panel is 215 pixels wide; afterwards it keeps its share of the
// width, within the splitter's limits.
#include "Platform/Ui/WinDef.h"

namespace lumet {

constexpr int kSplitterUpperLimit = 300;

struct MainDialogLayout {
    RECT panel{};
    RECT splitter{};
    RECT grid{};
    RECT ctrlBar{};
    int splitterLower = 0;  // the splitter's limits; not used in full screen
    int splitterUpper = 0;
    bool gridOnly = false;  // full screen: only the grid moves, to the whole client area
};

// ratio: the splitter's left edge over the client width after the last drag; 0 before.
MainDialogLayout CalcMainDialogLayout(const RECT& client, float ratio, bool fullScreen);

// The share to keep after a drag left the splitter at splitterLeft; 0 (the first layout) for
// an area without width.
float PanelRatioAfterDrag(int splitterLeft, int clientWidth);

}  // namespace lumet
