#pragma once
// The layout picker's buttons: which layout mode each one applies, its image and its place,
// and which button stands for the grid's layout under a maximum pane count. Plain data and
// functions, so that the rules read as tables.
#include <array>

namespace lumet {

struct LayoutButton {
    unsigned id;
    unsigned image;
    int mode;
    int panes;
    int row;
    int column;
};

// In the order the picker creates them.
extern const std::array<LayoutButton, 18> kLayoutButtons;

// The table row of a button id, or null.
const LayoutButton* FindLayoutButton(unsigned id);

// The id that the highlight goes to for the grid's mode (the saved mode when a pane is
// maximised) under the maximum pane count; an id that names no button highlights nothing.
unsigned HighlightedLayoutButton(int mode, int maxWindows);

// Top-left corner of the button at row and column (from 1) in a client area at (left, top).
struct LayoutButtonPoint {
    int x;
    int y;
};
LayoutButtonPoint LayoutButtonPlace(int row, int column, int left, int top);

}  // namespace lumet
