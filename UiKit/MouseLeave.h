#pragma once
// The controls' pointer tracking: a control asks once for WM_MOUSELEAVE as the pointer comes in
// and again after each leave.
#include "Platform/Ui/Wnd.h"

// Asks for WM_MOUSELEAVE on the window; false when the request did not stand.
inline bool TrackMouseLeave(CWnd& wnd) {
    TRACKMOUSEEVENT track{};
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = wnd.GetSafeHwnd();
    return TrackMouseEvent(&track) != FALSE;
}
