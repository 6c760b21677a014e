#pragma once
// Where the grid puts its sixteen windows: 1, 2, 3 or 4 windows a side, or the selected one
// over the whole grid (layout 11).
#include <array>

#include "Platform/Ui/Geometry.h"

namespace rewa {

constexpr int kWindowCount = 16;
constexpr int kMaximised = 11;

// 1, 4, 9, 16 for layouts 1 to 4; 0 for any other (11 too).
int WindowCountOf(int layout);
// The layout for a count of windows: 1, 2 up to 4, 3 up to 9, else 4; 2 below 1.
int LayoutForCount(int count);

// Rectangles of the slots in grid client coordinates (slot i holds window i + 1); a slot whose
// window exists and is shown is inset by one pixel for its frame.
std::array<CRect, kWindowCount> GridRects(int width, int height, int layout, int selected,
                                          const std::array<bool, kWindowCount>& exists);

}  // namespace rewa
