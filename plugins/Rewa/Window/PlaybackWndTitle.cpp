/*
 * Draws the strip over a playback window, fills its labels and passes its mouse input on. Create
 * stores the owner, number and skin, then makes the window; OnCreate builds the labels from them
 * and OnSize gives them their places. Mouse input comes in by two roads: the strip's own handlers
 * convert client points to screen points, while the labels' messages arrive in WindowProc with
 * screen points. Both end in the same owner calls, so a press on a label and one beside it act
 * alike.
 */
#include "plugins/Rewa/Window/PlaybackWndTitle.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Ui/Dc.h"
#include "UiKit/MouseLeave.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/PlaybackTexts.h"
#include "plugins/Rewa/Window/ScreenPoint.h"

namespace {

constexpr UINT kTitleImage = 729;
constexpr int kStaticBitmap = 235;

// Window 3 reads 窗口03; the number is padded to two digits.
std::string NumberText(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "窗口%02d", number);
    return text;
}

}  // namespace

// owner must not be null, as its window number is read at once. The three members are set before
// CreateEx because OnCreate runs during that call and already uses number_ and skin_.
BOOL CPlaybackWndTitle::Create(const RECT& rect, CPlayBackVideoWnd* owner, UINT id,
                               HMODULE skin) {
    owner_ = owner;
    number_ = owner->GetWndNumber();
    skin_ = skin;
    if (!CreateEx(0, "CPlaybackWndTitle", "", WS_CHILD | WS_VISIBLE, rect, owner, id))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

int CPlaybackWndTitle::OnCreate(LPCREATESTRUCT cs) {
    CWnd::OnCreate(cs);
    MakeStatic(name_, kNameId, NumberText(number_).c_str(), "NameStatic", 0);
    MakeStatic(time_, kTimeId, "0000-00-00 00:00:00", "InfoStatic", CFontStatic::kRight);
    // The time lies in the same right-hand corner as the speed, so it is hidden and the speed is
    // shown there.
    time_.ShowWindow(SW_HIDE);
    MakeStatic(speed_, kSpeedId, "", "InfoStatic", CFontStatic::kRight);
    return 0;
}

void CPlaybackWndTitle::MakeStatic(CFontStatic& label, UINT id, const char* text,
                                   const char* style, int align) {
    TextStyle s;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "PlayBack", "WndTitle", style, s);
    // The label starts with an empty rectangle; LayoutStatics gives it its real place on the next
    // size change.
    label.Create(text, WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, id);
    label.SetBitmapInstance(skin_);
    label.SetTextFont(s.fontFace.c_str(), s.fontSize, s.textColor.ToColorRef(), 0);
    label.SetBkBitmap(kStaticBitmap);
    label.SetNotifyParentMouseLeave(true);
    label.SetNotifyParent(true);
    label.SetTextLeftMargin(3);
    label.SetText(text);
    // 0 stands for centred here and is translated to CFontStatic::kCentred; other values are
    // passed through as they are.
    if (align == 0) {
        label.SetAlignment(CFontStatic::kCentred);
    } else {
        label.SetAlignment(align);
    }
}

void CPlaybackWndTitle::SetCameraName(const std::string& name) {
    // The whole text is built anew, number included: camera 大门 in window 2 gives 窗口02：大门.
    name_.SetText((NumberText(number_) + "：" + name).c_str());
}

void CPlaybackWndTitle::SetSpeed(float speed) { speed_.SetText(rewa::SpeedText(speed).c_str()); }

void CPlaybackWndTitle::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    LayoutStatics();
}

void CPlaybackWndTitle::LayoutStatics() {
    CRect c;
    GetClientRect(&c);
    // In a narrow window the name ends where the speed begins: the speed's background would
    // cover it.
    const long nameRight = std::max<long>(c.left + 5, std::min<long>(c.left + 305, c.right - 100));
    // At a width of 500 the name ends at 305, at 300 it ends at 200, and at 80 the lower bound of
    // 5 leaves it zero pixels wide rather than negative. The handle checks are needed because a
    // size message can come before OnCreate has made the labels.
    if (name_.GetSafeHwnd()) name_.MoveWindow(CRect(c.left + 5, c.top, nameRight, c.bottom));
    if (time_.GetSafeHwnd()) time_.MoveWindow(CRect(c.right - 120, c.top, c.right - 5, c.bottom));
    if (speed_.GetSafeHwnd())
        speed_.MoveWindow(CRect(c.right - 100, c.top, c.right - 5, c.bottom));
}

void CPlaybackWndTitle::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CPngPainter(skin_).Draw(&dc, kTitleImage, c.left, c.top, c.right, c.bottom, TRUE);
}

// Claims the erase as done: OnPaint covers the whole client area with the title image, and an
// erase before it would flicker.
BOOL CPlaybackWndTitle::OnEraseBkgnd(CDC*) { return TRUE; }

// The statics tell of the mouse with the point on the screen already.
LRESULT CPlaybackWndTitle::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is a POINT pointer just for the label messages below. Other messages carry something
    // else in it, so it must not be read outside those cases.
    const auto* at = reinterpret_cast<const POINT*>(lParam);
    switch (message) {
    case CFontStatic::kLeftDownMessage:
        if (owner_ && at) owner_->OnPress(CPoint(at->x, at->y));
        return 0;
    case CFontStatic::kLeftUpMessage:
        if (owner_ && at) owner_->OnRelease(CPoint(at->x, at->y));
        return 0;
    case CFontStatic::kLeftDblClkMessage:
        if (owner_ && at) owner_->OnDoubleClick(CPoint(at->x, at->y));
        return 0;
    case CFontStatic::kRightDownMessage:
        if (owner_ && at) owner_->ShowContextMenu(CPoint(at->x, at->y));
        return 0;
    case CFontStatic::kMouseMoveMessage:
        if (owner_ && at) owner_->OnPointerMove(CPoint(at->x, at->y));
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CPlaybackWndTitle::OnLButtonDown(UINT, CPoint p) {
    if (owner_) owner_->OnPress(rewa::OnScreen(this, p));
}
void CPlaybackWndTitle::OnLButtonUp(UINT, CPoint p) {
    if (owner_) owner_->OnRelease(rewa::OnScreen(this, p));
}
void CPlaybackWndTitle::OnLButtonDblClk(UINT, CPoint p) {
    if (owner_) owner_->OnDoubleClick(rewa::OnScreen(this, p));
}
void CPlaybackWndTitle::OnRButtonDown(UINT, CPoint p) {
    if (owner_) owner_->ShowContextMenu(rewa::OnScreen(this, p));
}
void CPlaybackWndTitle::OnMouseMove(UINT, CPoint p) {
    // A leave notice is delivered once per request, so tracking is asked for again after
    // OnMouseLeave has cleared the flag. A request that returned false is repeated on the next
    // move.
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
    if (owner_) owner_->OnPointerMove(rewa::OnScreen(this, p));
}
void CPlaybackWndTitle::OnMouseLeave() {
    tracking_ = false;
    if (owner_) owner_->OnPointerLeave();
}
