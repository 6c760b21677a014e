/*
 * Works out the wall's rectangles from counts and extents, keeping nothing between calls. The grid
 * functions divide with truncation and let the last column and row run to the edge, so no strip is
 * left over. Arguments that are refused give an empty list, 0 or false, and an output argument is
 * then left untouched. Scaling multiplies in 64 bits before it divides.
 */
#include "plugins/Panox/Wall/WallGeometry.h"

#include <cstddef>

namespace panox {

std::vector<RECT> SplitGrid(const RECT& area, int cols, int rows) {
    std::vector<RECT> cells;
    if (cols < 1 || rows < 1) return cells;
    const int cw = (area.right - area.left) / cols;
    const int ch = (area.bottom - area.top) / rows;
    cells.reserve(static_cast<std::size_t>(cols) * rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            RECT cell;
            cell.left = area.left + c * cw;
            cell.top = area.top + r * ch;
            // With 3 columns over 100 pixels each is 33 wide, and the last runs from 66 to 100, 34
            // wide.
            cell.right = c == cols - 1 ? area.right : area.left + (c + 1) * cw;
            cell.bottom = r == rows - 1 ? area.bottom : area.top + (r + 1) * ch;
            cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<RECT> WallCells(int width, int height, int cols, int rows) {
    // Products of counts from the platform: in 64 bits, so a huge pair is refused, not wrapped.
    const long long n = static_cast<long long>(cols) * rows;
    if (cols < 1 || rows < 1 || n > kMaxWallCells) return {};
    return SplitGrid(RECT{0, 0, width, height}, cols, rows);
}

int GridSide(int n) {
    if (n < 1 || n > kMaxWallCells) return 0;
    // For 5 outputs a side of 2 holds just 4, so the result is 3.
    int k = 1;
    while (k * k < n) ++k;
    return k;
}

int SplitMode(int n) {
    if (n < 1 || n > kMaxScreenCells) return 0;
    return GridSide(n);
}

std::vector<RECT> SplitCellArea(int width, int height, int k) {
    if (k < 1 || k > 4) return {};
    const int top = 1 + kScreenTitleHeight;
    // The area's own extent is what the cells divide: 2 for the border, 22 for title and gap.
    std::vector<RECT> cells;
    // A 202 x 122 screen split 2 x 2 has cells of 100 x 50: the rows start at 21 and 71, and the
    // last ends at 121.
    const int cw = (width - 2) / k;
    const int ch = (height - 22) / k;
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) {
            RECT cell;
            cell.left = 1 + c * cw;
            cell.top = top + r * ch;
            cell.right = c == k - 1 ? width - 1 : 1 + (c + 1) * cw;
            cell.bottom = r == k - 1 ? height - 1 : top + (r + 1) * ch;
            cells.push_back(cell);
        }
    }
    return cells;
}

RECT CellWindowRect(const RECT& slot) {
    return RECT{slot.left + 1, slot.top + 1, slot.right - 1, slot.bottom - 1};
}

RECT ScreenTitleRect(int width) { return RECT{1, 1, width - 1, 1 + kScreenTitleHeight}; }

bool CanvasRect(const RECT& client, int wallWidth, int wallLength, RECT* canvas) {
    if (wallWidth < 1 || wallLength < 1) return false;
    RECT r{client.left + kWallFrame, client.top + kWallFrame, client.right - kWallFrame,
           client.bottom - kWallFrame};
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const double wall = static_cast<double>(wallLength) / wallWidth;
    // A client no wider than its frame gets ratio 0, which avoids dividing by zero.
    const double area = w > 0 ? static_cast<double>(h) / w : 0.0;
    // The tighter side keeps its full extent. A 1920 x 1080 wall (0.5625) in an area of 600 x 300
    // (0.5) is bound by height: it becomes 533 wide and moves 33 right.
    if (wall > area) {
        const int width = static_cast<int>(static_cast<long long>(h) * wallWidth / wallLength);
        r.left += (w - width) / 2;
        r.right = r.left + width;
    } else if (wall < area) {
        const int height = static_cast<int>(static_cast<long long>(w) * wallLength / wallWidth);
        r.top += (h - height) / 2;
        r.bottom = r.top + height;
    }
    *canvas = r;
    return true;
}

bool OutputToPixels(const RECT& units, int sw, int sh, int cw, int ch, RECT* pixels) {
    if (sw <= 0 || sh <= 0) return false;
    auto scale = [](long long v, int by, int over) { return static_cast<int>(v * by / over); };
    // Position and extent are scaled apart, each truncating. With sw 3 and cw 10, units 2 to 3
    // become pixels 6 to 9, where scaling the right edge itself would give 10.
    const int x = scale(units.left, cw, sw);
    const int y = scale(units.top, ch, sh);
    *pixels = RECT{x, y, x + scale(units.right - units.left, cw, sw),
                   y + scale(units.bottom - units.top, ch, sh)};
    return true;
}

bool PixelsToOutput(const RECT& pixels, int sw, int sh, int cw, int ch, int out[4]) {
    if (sw <= 0 || sh <= 0 || cw <= 0 || ch <= 0) return false;
    // Truncation applies on the way back too, so a round trip can lose a unit: with 3 units on 10
    // pixels, unit 2 becomes pixel 6, and pixel 6 becomes unit 1.
    auto scale = [](long long v, int by, int over) { return static_cast<int>(v * by / over); };
    out[0] = scale(pixels.left, sw, cw);
    out[1] = scale(pixels.top, sh, ch);
    out[2] = scale(pixels.right - pixels.left, sw, cw);
    out[3] = scale(pixels.bottom - pixels.top, sh, ch);
    return true;
}

}  // namespace panox
