/*
 * Passes mouse input from the children of a playback window to the window itself, in screen
 * coordinates, because HandleMouse expects those.
 */
#include "FilePlayer/Video/PlaybackInput.h"

#include "FilePlayer/Video/PlayerVideoWnd.h"

namespace spoolet {

void ForwardMouse(CWnd& child, CPlayerVideoWnd* owner, UINT message, UINT flags, CPoint point) {
    if (owner == nullptr || owner->GetSafeHwnd() == 0) return;
    child.ClientToScreen(&point);
    owner->HandleMouse(message, flags, point);
}

void TrackLeave(CWnd& child, bool& tracking) {
    if (tracking) return;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = child.GetSafeHwnd();
    // Stays false when the request fails, so the next move tries again.
    tracking = TrackMouseEvent(&track) != FALSE;
}

}  // namespace spoolet
