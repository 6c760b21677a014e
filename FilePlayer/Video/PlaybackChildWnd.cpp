/*
 * Fills the picture area of a playback window with a plain colour and hands its button messages to
 * the owner, which decides what they mean.
 */
#include "FilePlayer/Video/PlaybackChildWnd.h"

#include "FilePlayer/Video/PlaybackInput.h"
#include "FilePlayer/Video/PlayerVideoWnd.h"
#include "Platform/Ui/Dc.h"

BOOL CPlaybackChildWnd::CreateSurface(const RECT& rect, CPlayerVideoWnd* owner, UINT id) {
    // Set before the window exists, so a message that arrives during creation already finds the
    // owner.
    owner_ = owner;
    if (!CreateEx(WS_EX_TRANSPARENT, nullptr, "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, owner,
                  id))
        return FALSE;
    brush_.CreateSolidBrush(RGB(95, 102, 107));
    font_.CreatePointFont(120, "宋体");
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPlaybackChildWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, bk_colour_);
}

// Reports the background as erased: OnPaint fills the whole client area itself, and erasing first
// would only add flicker.
BOOL CPlaybackChildWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPlaybackChildWnd::OnLButtonDown(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_LBUTTONDOWN, flags, point);
}
void CPlaybackChildWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_LBUTTONDBLCLK, flags, point);
}
void CPlaybackChildWnd::OnLButtonUp(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_LBUTTONUP, flags, point);
    CStatic::OnLButtonUp(flags, point);
}
void CPlaybackChildWnd::OnRButtonDown(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_RBUTTONDOWN, flags, point);
}
void CPlaybackChildWnd::OnMouseMove(UINT flags, CPoint point) {
    spoolet::TrackLeave(*this, tracking_);
    CStatic::OnMouseMove(flags, point);
}
// A leave message ends the tracking; clearing the flag lets the next move start it again.
void CPlaybackChildWnd::OnMouseLeave() { tracking_ = false; }
