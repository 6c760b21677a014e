#pragma once
// Where the grid puts its panes: the slot rectangles of a layout mode in a client area of
// width by height, slot i holding pane i + 1. The window only applies them.
#include <array>
#include <bitset>

#include "Platform/Ui/WinDef.h"
#include "plugins/Lumet/Grid/LayoutModes.h"

namespace lumet {

using SlotRects = std::array<RECT, kMaxPanes>;
using PaneSet = std::bitset<kMaxPanes>;  // bit i: pane i + 1 has a window

// The cells of the mode, each shrunk by 1 on every side where its pane has a window (the gaps
// hold the frames). In the maximised mode only the selected pane has a rectangle, the whole
// area shrunk by 1. Slots a mode does not use stay empty.
SlotRects CalcLayout(int mode, int width, int height, int selected, const PaneSet& panes);

}  // namespace lumet
