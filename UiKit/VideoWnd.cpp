#include "UiKit/VideoWnd.h"

#include "Platform/Ui/Dc.h"

bool CVideoWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
    if (!CStatic::Create(nullptr, WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, parent, id))
        return false;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    if (!font_.IsCreated()) font_.CreatePointFont(font_size_, font_face_.c_str());
    ShowWindow(SW_SHOW);
    return true;
}

void CVideoWnd::SetText(const std::string& text) {
    text_ = text;
    Invalidate(TRUE);
}

BOOL CVideoWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CVideoWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The layer paints through a back buffer already: one fill gives the one-step copy.
    dc.FillSolidRect(&client, bk_colour_);
    if (text_.empty()) return;  // most windows show no text; its layout is the dear part

    CRect text;
    GetWindowRect(&text);
    ScreenToClient(&text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text_colour_);
    if (font_.IsCreated()) dc.SelectObject(&font_);
    const UINT layout = DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL;
    CRect measured = text;
    const int textHeight = dc.DrawText(text_, &measured, layout | DT_CALCRECT);
    const int shrink = (text.Height() - textHeight) / 2;
    text.top += shrink;
    text.bottom -= shrink;
    dc.DrawText(text_, &text, layout);
}

void CVideoWnd::ToParent(UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
}

void CVideoWnd::OnLButtonDown(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonDown(flags, point);
}

void CVideoWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonDblClk(flags, point);
}

void CVideoWnd::OnLButtonUp(UINT flags, CPoint point) {
    ToParent(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnLButtonUp(flags, point);
}

void CVideoWnd::OnRButtonDown(UINT flags, CPoint point) {
    ToParent(WM_RBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnRButtonDown(flags, point);
}

void CVideoWnd::OnMouseMove(UINT flags, CPoint point) {
    ToParent(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    CStatic::OnMouseMove(flags, point);
}

void CVideoWnd::OnKeyDown(UINT key, UINT, UINT flags) {
    // Only Esc goes on; every other key is swallowed.
    if (key == VK_ESCAPE) ToParent(WM_KEYDOWN, VK_ESCAPE, flags);
}
