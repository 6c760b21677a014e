#pragma once
// The mouse pointer as window code asks about it: confining it to a rectangle and finding the
// window under a point. GUI thread only.
#include <string>

#include "Platform/Ui/Geometry.h"

class CWnd;

// Confines the pointer to a rectangle in screen coordinates (right and bottom exclusive); null
// lets it go. Qt cannot hold the pointer itself, so every mouse point that window code is told
// (mouse messages, GetCursorPos) is clamped into the rectangle while it is set.
BOOL ClipCursor(LPCRECT rect);
// The confining rectangle, or the whole desktop's when there is none.
BOOL GetClipCursor(LPRECT rect);

// The window under a screen point: the innermost visible window of ours there that takes the
// mouse (a static without SS_NOTIFY lets it through to its parent), or null.
CWnd* WindowFromPoint(POINT point);
// The name of the window object's own class ("CDlgList"), as its run-time class names it.
std::string GetRuntimeClassName(const CWnd* wnd);

namespace kvui {
namespace detail {
// The point clamped into the confining rectangle, when there is one.
POINT ClampToCursorClip(POINT point);
}  // namespace detail
}  // namespace kvui
