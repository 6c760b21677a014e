#pragma once
// What the title strip and the video surface hand their playback window: every mouse message
// as the window itself would have heard it.
#include "Platform/Ui/Wnd.h"

class CPlayerVideoWnd;

namespace spoolet {
// From a child of the playback window: the point turned into the window's client coordinates.
void ForwardMouse(CWnd& child, CPlayerVideoWnd* owner, UINT message, UINT flags, CPoint point);
// Mouse-leave tracking as both children start it on the first move.
void TrackLeave(CWnd& child, bool& tracking);
}  // namespace spoolet
