/*
 * Draws the strip above the video with two right-aligned labels, one for a name and one for the
 * speed, and hands its button messages to the playback window. The labels are created along with
 * the strip, get their places whenever its size changes, and are written to only while they have a
 * window.
 */
#include "FilePlayer/Video/PlaybackWndTitle.h"

#include "FilePlayer/Video/PlaybackInput.h"
#include "FilePlayer/Video/PlayerVideoWnd.h"
#include "Platform/Ui/Dc.h"

namespace {
constexpr COLORREF kStripColour = RGB(41, 42, 43);
constexpr UINT kNameLabelId = 10001;
constexpr UINT kSpeedLabelId = 10003;
}  // namespace

BOOL CPlaybackWndTitle::CreateTitle(const RECT& rect, CPlayerVideoWnd* owner, UINT id) {
    owner_ = owner;
    number_ = owner != nullptr ? owner->number : 0;
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, rect, owner, id)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

int CPlaybackWndTitle::OnCreate(LPCREATESTRUCT cs) {
    const int result = CWndT<QWidget>::OnCreate(cs);
    for (auto [label, id] : {std::pair{&nameLabel_, kNameLabelId}, {&speedLabel_, kSpeedLabelId}}) {
        // The labels start with an empty rectangle; OnSize gives them their place.
        label->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id);
        label->SetTextFont("宋体", 12, RGB(0, 255, 0), 0);
        label->SetBkColor(kStripColour);
        label->SetAlignment(CFontStatic::kRight);
        label->ShowWindow(SW_SHOW);
    }
    return result;
}

void CPlaybackWndTitle::OnSize(UINT type, int cx, int cy) {
    CWndT<QWidget>::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    if (nameLabel_.GetSafeHwnd()) nameLabel_.MoveWindow(0, 0, 350, client.Height());
    // With a client width of 640 the speed label runs from 540 to 635, which leaves 5 pixels free
    // at the right edge.
    if (speedLabel_.GetSafeHwnd())
        speedLabel_.MoveWindow(static_cast<int>(client.right) - 100, 0, 95, client.Height());
}

void CPlaybackWndTitle::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kStripColour);
}

// The exact float comparison holds because the playback window only doubles or halves a speed that
// starts at 1, and such powers of two have exact float values. Normal speed gives an empty text,
// so SetSpeedText(1) clears the label.
const char* CPlaybackWndTitle::SpeedText(float speed) {
    if (speed == 0.25f) return "减速：x1/4";
    if (speed == 0.5f) return "减速：x1/2";
    if (speed == 2.0f) return "加速：x2";
    if (speed == 4.0f) return "加速：x4";
    return "";
}

void CPlaybackWndTitle::SetSpeedText(float speed) {
    if (speedLabel_.GetSafeHwnd()) speedLabel_.SetText(SpeedText(speed));
}

void CPlaybackWndTitle::SetNameText(const char* text) {
    if (nameLabel_.GetSafeHwnd()) nameLabel_.SetText(text);
}

void CPlaybackWndTitle::OnLButtonDown(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_LBUTTONDOWN, flags, point);
}
void CPlaybackWndTitle::OnLButtonDblClk(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_LBUTTONDBLCLK, flags, point);
}
void CPlaybackWndTitle::OnLButtonUp(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_LBUTTONUP, flags, point);
    // The base class gets the release too, still in the strip's own coordinates, since
    // ForwardMouse converts a copy of the point.
    CWndT<QWidget>::OnLButtonUp(flags, point);
}
void CPlaybackWndTitle::OnRButtonDown(UINT flags, CPoint point) {
    spoolet::ForwardMouse(*this, owner_, WM_RBUTTONDOWN, flags, point);
}
void CPlaybackWndTitle::OnMouseMove(UINT flags, CPoint point) {
    spoolet::TrackLeave(*this, tracking_);
    CWndT<QWidget>::OnMouseMove(flags, point);
}
void CPlaybackWndTitle::OnMouseLeave() { tracking_ = false; }
