#pragma once
// The parts of a playback window hand it their mouse points in screen coordinates, so that it
// needs not know which part was under the pointer.
#include "Platform/Ui/Wnd.h"

namespace rewa {

inline CPoint OnScreen(const CWnd* wnd, CPoint point) {
    wnd->ClientToScreen(&point);
    return point;
}

}  // namespace rewa
