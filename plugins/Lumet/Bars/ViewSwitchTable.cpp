/*
 * Maps layout buttons to modes and back and computes their positions; the highlight relies on ids
 * that are mostly 2000 or 2100 plus a pane count.
 */
#include "plugins/Lumet/Bars/ViewSwitchTable.h"

#include "plugins/Lumet/Grid/LayoutModes.h"

namespace lumet {

const std::array<LayoutButton, 18> kLayoutButtons = {{
    {2001, 670, 1, 1, 1, 1},   {2004, 671, 2, 4, 1, 2},   {2006, 672, 7, 6, 1, 3},
    {2016, 693, 24, 8, 1, 5},  {2008, 673, 8, 8, 1, 4},   {2009, 674, 3, 9, 1, 6},
    {2010, 675, 9, 10, 1, 7},  {2110, 676, 10, 10, 2, 1}, {2013, 677, 11, 13, 2, 2},
    {2113, 678, 12, 13, 2, 3}, {2014, 679, 13, 14, 2, 4}, {2026, 680, 4, 16, 2, 5},
    {2017, 681, 14, 17, 2, 6}, {2019, 682, 15, 19, 3, 1}, {2022, 683, 16, 22, 3, 2},
    {2025, 684, 5, 25, 3, 3},  {2032, 685, 17, 32, 3, 4}, {2064, 686, 6, 64, 3, 5},
}};

const LayoutButton* FindLayoutButton(unsigned id) {
    for (const LayoutButton& button : kLayoutButtons)
        if (button.id == id) return &button;
    return nullptr;
}

unsigned HighlightedLayoutButton(int mode, int maxWindows) {
    const int count = PaneCount(mode);
    if (count <= maxWindows) {
        // Counts with two buttons are told apart by mode: eight panes give 2008 in mode 8 and 2016
        // otherwise. With 2016 taken, sixteen panes need 2026 instead of 2000 plus the count.
        switch (count) {
            case 8: return mode == 8 ? 2008 : 2016;
            case 10: return mode == 9 ? 2010 : 2110;
            case 13: return mode == 11 ? 2013 : 2113;
            case 16: return 2026;
            default: return static_cast<unsigned>(2000 + count);
        }
    }
    // Above the limit, the limit picks the id: 25 panes under 9 give 2009, 13 panes under 10 give
    // 2110.
    if (count == 10 || count == 13) return static_cast<unsigned>(2100 + maxWindows);
    return maxWindows == 16 ? 2026 : static_cast<unsigned>(2000 + maxWindows);
}

LayoutButtonPoint LayoutButtonPlace(int row, int column, int left, int top) {
    // Steps of 44 and 48 pixels after a margin of 5: row 2, column 3 from (0, 0) lands at (93,
    // 53).
    return {left + 5 + 44 * (column - 1), top + 5 + 48 * (row - 1)};
}

}  // namespace lumet
