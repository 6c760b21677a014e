#pragma once
// The bars' text: "宋体" in their light grey, from 2 pixels below the top, on no background
// of their own (the picture shows through).
#include <string>

#include "Platform/Ui/Geometry.h"

class CDC;

namespace lumet {

constexpr COLORREF kBarTextColour = RGB(226, 226, 226);

void PaintBarText(CDC& dc, const CRect& client, int left, const std::string& text);
// The same, the text ending at `right` with an ellipsis when it does not fit (one line); the
// font still goes by the whole bar's width.
void PaintBarTextUpTo(CDC& dc, const CRect& client, int left, int right, const std::string& text);

}  // namespace lumet
