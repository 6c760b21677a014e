#pragma once
// Where the video area puts its 16 playback windows: a square grid of 1, 4, 9 or 16 (layout
// 1 to 4) or the current window alone (11), each shrunk by one pixel for its frame.
#include <array>

#include "Platform/Ui/Geometry.h"

namespace spoolet {

constexpr int kWindowCount = 16;
constexpr int kSingleLayout = 11;

std::array<CRect, kWindowCount> ComputeVideoLayout(int layout, int current, int width, int height);

}  // namespace spoolet
