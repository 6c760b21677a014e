/*
 * Paints text labels over a background brush supplied by the parent. Create goes through CreateEx,
 * which decides whether the mouse passes through before the base class makes the window. OnPaint
 * asks the parent again on each paint.
 */
#include "Platform/Ui/Static.h"

#include "Platform/Ui/Dc.h"

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "STATIC", text, style, rect, parent, id);
}

BOOL CStatic::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                       const RECT& rect, CWnd* parent, UINT id, void* param) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !(style & SS_NOTIFY));
    return CWnd::CreateEx(exStyle, className, windowName, style, rect, parent, id, param);
}

// Reports the background as done without painting; OnPaint fills it if the parent gives a brush.
BOOL CStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CStatic::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    HBRUSH brush = nullptr;
    if (CWnd* parent = GetParent()) {
        // WPARAM carries the address of dc itself, so the parent can set text colours on the
        // context used below.
        brush = reinterpret_cast<HBRUSH>(parent->SendMessage(
            WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc), static_cast<LPARAM>(GetSafeHwnd())));
    }
    if (brush != nullptr) dc.FillRect(&rect, brush);
    const std::string text = GetWindowText();
    if (text.empty()) return;
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    switch (GetStyle() & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        default:
            break;
    }
    // DT_VCENTER works only with DT_SINGLELINE, so wrapping is dropped.
    if (GetStyle() & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    dc.SelectObject(GetFont());
    dc.DrawText(text, &rect, format);
}
