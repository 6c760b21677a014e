#pragma once
// A window's own scroll bars, in the terms window code uses: SetScrollInfo shows the bar along
// the right (SB_VERT) or bottom (SB_HORZ) edge, outside the client area. The bar never moves by
// itself: a click, a key or a drag on it reaches the window as WM_VSCROLL / WM_HSCROLL with the
// request (SB_LINEDOWN ...), and the window sets the new position, as it always had to.
#include "Platform/Ui/ScrollCodes.h"
#include "Platform/Ui/Wnd.h"

class QScrollBar;

namespace kvui {
namespace detail {
// The width (cx) and height (cy) that the window's shown bars take from its widget.
SIZE ScrollBarSpace(const QWidget* window);
// The widget of one of the window's bars, once SetScrollInfo has made it; else null.
QScrollBar* FindScrollBar(const QWidget* window, int bar);
}  // namespace detail
}  // namespace kvui
