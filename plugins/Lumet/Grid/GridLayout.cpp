/*
 * Turns a layout mode and a client size into one rectangle per pane slot. ArrangementOf describes
 * a mode as cells on a base grid, built with Row, Join and Square. XAt and YAt turn cell
 * boundaries into pixels, and CalcLayout combines the two, then shrinks the cells whose panes have
 * windows. The order of the cells is the pane numbering, so moving a cell within a list moves a
 * pane on the screen. Nothing here keeps state between calls.
 */
#include "plugins/Lumet/Grid/GridLayout.h"

#include <vector>

namespace lumet {
namespace {

// A cell in base-grid units: column, row, width, height.
struct Cell {
    int col, row, w, h;
};

// Both ends are included: Row(3, 0, 3) gives four unit cells, columns 0 to 3 of row 3.
std::vector<Cell> Row(int row, int firstCol, int lastCol) {
    std::vector<Cell> cells;
    for (int c = firstCol; c <= lastCol; ++c) cells.push_back({c, row, 1, 1});
    return cells;
}

std::vector<Cell> Join(std::initializer_list<std::vector<Cell>> parts) {
    std::vector<Cell> cells;
    for (const std::vector<Cell>& part : parts) cells.insert(cells.end(), part.begin(), part.end());
    return cells;
}

// Goes row by row from the top left: with n = 3 the cell at column 1, row 2 has index 7 and so
// holds pane 8.
std::vector<Cell> Square(int n) {
    std::vector<Cell> cells;
    for (int r = 0; r < n; ++r)
        for (const Cell& cell : Row(r, 0, n - 1)) cells.push_back(cell);
    return cells;
}

// The base grid size of a mode and its cells in slot order; n 0 for a mode without cells.
struct Arrangement {
    int n = 0;
    std::vector<Cell> cells;
};

// Except in mode 24, the cells must tile the whole n by n base without overlap, and in each mode
// their number has to agree with PaneCount. Mode 8, for one, covers 9 + 3 + 4 = 16 units of a 4 by
// 4 base with 8 cells.
Arrangement ArrangementOf(int mode) {
    switch (mode) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return {mode, Square(mode)};
        case 6:
            return {8, Square(8)};
        case 7:
            return {3,
                    {{0, 0, 2, 2},
                     {2, 0, 1, 1},
                     {2, 1, 1, 1},
                     {0, 2, 1, 1},
                     {1, 2, 1, 1},
                     {2, 2, 1, 1}}};
        case 8:
            return {4,
                    Join({{{0, 0, 3, 3}, {3, 0, 1, 1}, {3, 1, 1, 1}, {3, 2, 1, 1}}, Row(3, 0, 3)})};
        case 9:
            return {4, Join({{{0, 0, 2, 2}, {2, 0, 2, 2}}, Row(2, 0, 3), Row(3, 0, 3)})};
        case 10:
            return {5, Join({{{0, 0, 4, 4}, {4, 0, 1, 1}, {4, 1, 1, 1}, {4, 2, 1, 1}, {4, 3, 1, 1}},
                             Row(4, 0, 4)})};
        case 11:
            // The 2 by 2 cell in the middle belongs to pane 6: the four cells of the top row and
            // the one to its left come before it.
            return {4, Join({Row(0, 0, 3),
                             {{0, 1, 1, 1}, {1, 1, 2, 2}, {3, 1, 1, 1}, {0, 2, 1, 1}, {3, 2, 1, 1}},
                             Row(3, 0, 3)})};
        case 12:
            return {5, Join({{{0, 0, 2, 2},
                              {2, 0, 2, 2},
                              {4, 0, 1, 1},
                              {4, 1, 1, 1},
                              {0, 2, 2, 2},
                              {2, 2, 2, 2},
                              {4, 2, 1, 1},
                              {4, 3, 1, 1}},
                             Row(4, 0, 4)})};
        case 13:
            return {5, Join({{{0, 0, 3, 3}, {3, 0, 2, 2}, {3, 2, 1, 1}, {4, 2, 1, 1}},
                             Row(3, 0, 4),
                             Row(4, 0, 4)})};
        case 14:
            return {5, Join({{{0, 0, 3, 3},
                              {3, 0, 1, 1},
                              {4, 0, 1, 1},
                              {3, 1, 1, 1},
                              {4, 1, 1, 1},
                              {3, 2, 1, 1},
                              {4, 2, 1, 1}},
                             Row(3, 0, 4),
                             Row(4, 0, 4)})};
        case 15:
            return {5, Join({{{0, 0, 2, 2}, {2, 0, 2, 2}, {4, 0, 1, 1}, {4, 1, 1, 1}},
                             Row(2, 0, 4),
                             Row(3, 0, 4),
                             Row(4, 0, 4)})};
        case 16:
            return {5, Join({{{0, 0, 2, 2}},
                             Row(0, 2, 4),
                             Row(1, 2, 4),
                             Row(2, 0, 4),
                             Row(3, 0, 4),
                             Row(4, 0, 4)})};
        case 17:
            return {7, Join({{{0, 0, 2, 2}, {2, 0, 2, 2}},
                             Row(0, 4, 6),
                             Row(1, 4, 6),
                             {{0, 2, 2, 2},
                              {2, 2, 3, 3},
                              {5, 2, 1, 1},
                              {6, 2, 1, 1},
                              {5, 3, 1, 1},
                              {6, 3, 1, 1},
                              {0, 4, 1, 1},
                              {1, 4, 1, 1},
                              {5, 4, 1, 1},
                              {6, 4, 1, 1}},
                             Row(5, 0, 6),
                             Row(6, 0, 6)})};
        case 24: {
            // Numbered down each column: pane 1 lies above pane 2, and pane 3 starts the second
            // column. The base has only two rows here, which is why YAt halves the height for this
            // mode.
            Arrangement columns{4, {}};
            for (int c = 0; c < 4; ++c) {
                columns.cells.push_back({c, 0, 1, 1});
                columns.cells.push_back({c, 1, 1, 1});
            }
            return columns;
        }
        default:
            // The zero n is never used as a divisor, because CalcLayout has no cells to place
            // then.
            return {};
    }
}

// Boundaries k units from the left and from the top. A cell that touches the right or the
// bottom takes the remainder, except in the four-column mode, whose two rows end at an even
// height and whose columns split the width exactly.
long XAt(int mode, int n, int k, int width) {
    if (mode == 24) return static_cast<long>(k) * width / 4;
    // A width of 103 in four columns gives 0, 25, 50, 75 and 103, so the last column is 28 wide.
    if (k == n) return width;
    // Multiplying before dividing puts this boundary at 67 for a width of 101, where the general
    // rule below would give 66.
    if (mode == 7 && k == 2) return 2L * width / 3;
    return static_cast<long>(k) * (width / n);
}

long YAt(int mode, int n, int k, int height) {
    // A height of 101 gives rows that end at 50 and 100.
    if (mode == 24) return static_cast<long>(k) * (height / 2);
    if (k == n) return height;
    return static_cast<long>(k) * (height / n);
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

SlotRects CalcLayout(int mode, int width, int height, int selected, const PaneSet& panes) {
    SlotRects rects{};
    if (mode == kMaximisedMode) {
        // Panes count from 1 and slots from 0; a selection outside the range leaves all slots
        // empty.
        if (selected >= 1 && selected <= kMaxPanes)
            rects[selected - 1] = RECT{1, 1, width - 1L, height - 1L};
        return rects;
    }
    const Arrangement arrangement = ArrangementOf(mode);
    for (size_t i = 0; i < arrangement.cells.size() && i < rects.size(); ++i) {
        const Cell& c = arrangement.cells[i];
        const int n = arrangement.n;
        // Neighbouring cells get their common edge from the same k, so rounding can open no gap
        // between them.
        rects[i] = RECT{XAt(mode, n, c.col, width), YAt(mode, n, c.row, height),
                        XAt(mode, n, c.col + c.w, width), YAt(mode, n, c.row + c.h, height)};
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        RECT& r = rects[i];
        // An unused slot has to stay all zero; shrinking it would make it {1, 1, -1, -1}.
        if (IsEmpty(r) || !panes.test(i)) continue;
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    return rects;
}

}  // namespace lumet
