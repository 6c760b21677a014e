/*
 * Paints the status text and hands mouse events to the owning window as screen points, so a click
 * on the surface is treated like one on the window itself. SetColors belongs before Create, which
 * builds the font from the values it finds. SetText can come earlier or later, and repaints once a
 * window exists.
 */
#include "plugins/Rewa/Window/PlaybackChildWnd.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/MouseLeave.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/ScreenPoint.h"

void CPlaybackChildWnd::SetColors(COLORREF background, COLORREF text, int fontPoints,
                                  const std::string& face) {
    background_ = background;
    text_colour_ = text;
    // A size of zero or less, or an empty face, keeps the default.
    if (fontPoints > 0) font_points_ = fontPoints;
    if (!face.empty()) face_ = face;
}

BOOL CPlaybackChildWnd::Create(const RECT& rect, CPlayBackVideoWnd* owner, UINT id) {
    owner_ = owner;
    // Without SS_NOTIFY a static control does not receive mouse input.
    if (!CStatic::Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, owner, id)) return FALSE;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    // The size is in tenths of a point: 11 becomes 110.
    font_.CreatePointFont(font_points_ * 10, face_.c_str());
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPlaybackChildWnd::SetText(const std::string& text) {
    text_ = text;
    if (GetSafeHwnd() != 0) Invalidate();
}

void CPlaybackChildWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, background_);
    if (text_.empty()) return;
    CFont* old = dc.SelectObject(&font_);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text_colour_);
    // Measured first, so that a wrapped text is centred as a block.
    CRect block = client;
    dc.DrawText(text_, &block, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    CRect place = client;
    // With a client height of 200 and a text height of 40 the block runs from 80 to 120.
    place.top = client.top + (client.Height() - block.Height()) / 2;
    place.bottom = place.top + block.Height();
    dc.DrawText(text_, &place, DT_CENTER | DT_WORDBREAK);
    // font_ must not stay selected when the device context goes.
    dc.SelectObject(old);
}

BOOL CPlaybackChildWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPlaybackChildWnd::OnLButtonDown(UINT, CPoint point) {
    if (owner_) owner_->OnPress(rewa::OnScreen(this, point));
}
void CPlaybackChildWnd::OnLButtonUp(UINT, CPoint point) {
    if (owner_) owner_->OnRelease(rewa::OnScreen(this, point));
}
void CPlaybackChildWnd::OnLButtonDblClk(UINT, CPoint point) {
    if (owner_) owner_->OnDoubleClick(rewa::OnScreen(this, point));
}
void CPlaybackChildWnd::OnRButtonDown(UINT, CPoint point) {
    if (owner_) owner_->ShowContextMenu(rewa::OnScreen(this, point));
}
void CPlaybackChildWnd::OnMouseMove(UINT, CPoint point) {
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
    if (owner_) owner_->OnPointerMove(rewa::OnScreen(this, point));
}
void CPlaybackChildWnd::OnMouseLeave() {
    tracking_ = false;
    if (owner_) owner_->OnPointerLeave();
}
