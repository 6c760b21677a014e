#pragma once
// The wall's geometry as plain functions: monitor cells of the canvas, the square grids that
// stand in for a wall too small for its outputs, the display cells of a decoder screen, the
// canvas inside the view, and the two ways between strategy units and canvas pixels.
#include <vector>

#include "Platform/Ui/WinDef.h"

namespace panox {

constexpr int kMaxWallCells = 64;
constexpr int kMaxScreenCells = 16;
constexpr int kScreenTitleHeight = 20;
constexpr int kWallFrame = 14;  // the view's frame pieces around the canvas

// cols x rows rectangles over the area, row-major; each cell is the area's extent divided by
// the count (truncating), the last column and row taking the remainder. Empty for counts
// below 1.
std::vector<RECT> SplitGrid(const RECT& area, int cols, int rows);
// The monitor cells of a cols x rows wall on a canvas of width x height; none unless the wall
// has 1 to 64 monitors.
std::vector<RECT> WallCells(int width, int height, int cols, int rows);
// The side of the smallest square grid holding n outputs (n in 1..64), else 0.
int GridSide(int n);
// The split mode of a screen showing n display cells: 1 to 4, 0 for none or more than 16.
int SplitMode(int n);
// The display cells' slots of a width x height screen split k x k: below the title bar and
// inside a one-pixel border. Empty unless k is 1 to 4.
std::vector<RECT> SplitCellArea(int width, int height, int k);
// Where a cell window goes in its slot: one pixel in on each side.
RECT CellWindowRect(const RECT& slot);
// The title bar of a width x height screen.
RECT ScreenTitleRect(int width);

// The canvas in a view's client rectangle, 14 pixels in and at the wall's aspect ratio, centred
// across the spare extent. False when the wall has no extent.
bool CanvasRect(const RECT& client, int wallWidth, int wallLength, RECT* canvas);

// An output's rectangle (strategy units in an extent of sw x sh) in canvas pixels (cw x ch).
// False when the extent is not positive.
bool OutputToPixels(const RECT& units, int sw, int sh, int cw, int ch, RECT* pixels);
// A screen's rectangle in canvas pixels back to strategy units as left, top, width and height.
// False while the canvas or the extent has no width or height.
bool PixelsToOutput(const RECT& pixels, int sw, int sh, int cw, int ch, int out[4]);

}  // namespace panox
