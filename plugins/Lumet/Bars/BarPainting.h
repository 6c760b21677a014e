#pragma once
// The bars' text: "宋体" in their light grey, from 2 pixels below the top, on no background
// of their own (the picture shows through).
#include <string>

#include "Platform/Ui/Geometry.h"

class CDC;

namespace lumet {

constexpr COLORREF kBarTextColour = RGB(226, 226, 226);

void PaintBarText(CDC& dc, const CRect& client, int left, const std::string& text);

}  // namespace lumet
