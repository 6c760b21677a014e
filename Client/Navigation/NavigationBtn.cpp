/*
 * Turns mouse input on a navigation tab into messages that the parent bar acts on; the tab itself
 * switches, detaches and closes nothing. A press takes the mouse capture and records the grab
 * point, moves past the threshold slide the tab and report the drag, and the release ends it with
 * a drop. The flag pressed_ ties these steps together, and a press on a drag-locked tab does not
 * set it. The close button is a child window whose command is passed on to the parent.
 */
#include "Client/Navigation/NavigationBtn.h"

#include <cstdlib>

#include "Client/Navigation/NavigationMessages.h"

namespace kvnavbtn {
constexpr DWORD kCloseStyle = WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_OWNERDRAW;
constexpr int kCloseSize = 12;
}  // namespace kvnavbtn

void CNavigationBtn::SetVisible(int visible) {
    visibleFlag_ = visible;
    ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

int CNavigationBtn::OnCreate(LPCREATESTRUCT cs) {
    const int result = CPngButton::OnCreate(cs);
    close_.Create("", kvnavbtn::kCloseStyle, CRect(0, 0, kvnavbtn::kCloseSize, kvnavbtn::kCloseSize),
                  this, kCloseId);
    close_.LoadImageFromResource(skin_, kCloseImage);
    close_.ShowWindow(SW_SHOW);
    return result;
}

void CNavigationBtn::OnSize(UINT type, int cx, int cy) {
    CPngButton::OnSize(type, cx, cy);
    // A size message may come before OnCreate has made the close button.
    if (!close_.GetSafeHwnd()) return;
    CRect r;
    close_.GetWindowRect(&r);
    // Five pixels stay free on the right: in a tab 124 wide, a 12-pixel button starts at 107.
    close_.MoveWindow(cx - r.Width() - 5, 8, r.Width(), r.Height());
}

LRESULT CNavigationBtn::NotifyParent(UINT message, CPoint clientPoint) {
    CWnd* parent = GetParent();
    if (!parent) return 0;
    POINT screen = clientPoint;
    ClientToScreen(&screen);
    return parent->SendMessage(message, static_cast<WPARAM>(GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(&screen));
}

void CNavigationBtn::OnLButtonDown(UINT flags, CPoint point) {
    if (dragLocked_) return;
    SetCapture();
    pressed_ = true;
    pressPoint_ = point;
    // The page switches on the press, not on the release.
    NotifyParent(WM_NAVTAB_PRESS, point);
    CPngButton::OnLButtonDown(flags, point);
}

void CNavigationBtn::OnMouseMove(UINT flags, CPoint point) {
    if (!dragLocked_ && pressed_ &&
        (std::abs(point.x - pressPoint_.x) >= kDragThreshold ||
         std::abs(point.y - pressPoint_.y) >= kDragThreshold)) {
        if (CWnd* parent = GetParent()) {
            POINT inParent = point;
            ClientToScreen(&inParent);
            parent->ScreenToClient(&inParent);
            CRect parentClient;
            parent->GetClientRect(&parentClient);
            // Outside the parent's client area the tab stays where it was, but the drag is still
            // reported below.
            if (parentClient.PtInRect(inParent)) {
                CRect mine;
                GetWindowRect(&mine);
                parent->ScreenToClient(&mine);
                // Subtracting the grab offset keeps the grabbed spot under the cursor; the old top
                // keeps the tab in its row.
                SetWindowPos(0, inParent.x - pressPoint_.x, mine.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);
                Invalidate();
            }
        }
        NotifyParent(WM_NAVTAB_DRAGMOVE, point);
    }
    CPngButton::OnMouseMove(flags, point);
}

void CNavigationBtn::OnLButtonUp(UINT flags, CPoint point) {
    ReleaseCapture();
    if (!dragLocked_ && pressed_) {
        // Cleared before the drop is sent, so a mouse move handled meanwhile no longer counts as
        // dragging.
        pressed_ = false;
        NotifyParent(WM_NAVTAB_DROP, point);
    }
    CPngButton::OnLButtonUp(flags, point);
}

BOOL CNavigationBtn::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CNavigationBtn::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCloseId) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_NAVTAB_CLOSE, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        return TRUE;
    }
    return CPngButton::OnCommand(wParam, lParam);
}
