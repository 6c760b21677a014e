#include "plugins/Lumet/Pane/LiveVideoWnd.h"

#include "Platform/Ui/Dc.h"

BOOL CLiveVideoWnd::Create(CWnd* grid, int number, COLORREF background) {
    number_ = number;
    background_ = background;
    return CreateEx(0, "CLiveVideoWnd", "", WS_CHILD | WS_VISIBLE, RECT{}, grid,
                    kFirstControlId + number);
}

void CLiveVideoWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, background_);
}

BOOL CLiveVideoWnd::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CLiveVideoWnd::OnLButtonDown(UINT /*flags*/, CPoint point) {
    TellGrid(WM_PANE_LBUTTONDOWN, point);
}

void CLiveVideoWnd::OnRButtonDown(UINT /*flags*/, CPoint point) {
    TellGrid(WM_PANE_RBUTTONDOWN, point);
}

void CLiveVideoWnd::OnLButtonDblClk(UINT /*flags*/, CPoint point) {
    TellGrid(WM_PANE_DBLCLK, point);
}

void CLiveVideoWnd::OnMouseMove(UINT /*flags*/, CPoint point) {
    if (!tracking_) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        tracking_ = TrackMouseEvent(&track) != FALSE;
    }
    last_ = point;
    TellGrid(WM_PANE_MOUSEMOVE, point);
}

void CLiveVideoWnd::OnMouseLeave() {
    tracking_ = false;
    CWnd* grid = GetParent();
    if (grid == nullptr) return;
    POINT at{last_.x, last_.y};
    grid->SendMessage(WM_PANE_MOUSELEAVE, static_cast<WPARAM>(number_),
                      reinterpret_cast<LPARAM>(&at));
}

// Sent, so the point lives for the grid's handling.
void CLiveVideoWnd::TellGrid(UINT message, CPoint point) {
    CWnd* grid = GetParent();
    if (grid == nullptr) return;
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    grid->SendMessage(message, static_cast<WPARAM>(number_), reinterpret_cast<LPARAM>(&screen));
}
