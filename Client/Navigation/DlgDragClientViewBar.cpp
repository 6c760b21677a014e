/*
 * Forms the frame around a floating plug-in window and relays its full-screen requests. The
 * floating window does the actual work, including placing the plug-in, while this class keeps the
 * flag and paints the background with its two edge lines.
 */
#include "Client/Navigation/DlgDragClientViewBar.h"

#include "Client/Host/PlugInInterface.h"
#include "Client/Navigation/DlgDrag.h"
#include "Client/Navigation/NavigationTemplates.h"
#include "Platform/Ui/Dc.h"

CDlgDragClientViewBar::CDlgDragClientViewBar(CDlgDrag& floating)
    : CDialog(kDragClientViewBarTemplate, nullptr), floating_(floating) {
    RegisterNavigationTemplates();
}

void CDlgDragClientViewBar::SetColours(COLORREF band, COLORREF left, COLORREF right) {
    band_ = band;
    left_ = left;
    right_ = right;
}

LRESULT CDlgDragClientViewBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGIN_FULLSCREEN) {
        // Stored before the call, so IsFullScreen already gives the new value while the floating
        // window lays itself out.
        fullScreen_ = wParam != 0;
        floating_.SetFullScreen(fullScreen_);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgDragClientViewBar::PreTranslateMessage(MSG* msg) {
    // Swallowed here, as the dialog's default handling would treat Escape as Cancel.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgDragClientViewBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, band_);
    dc.FillSolidRect(CRect(c.left, c.top, c.left + 1, c.bottom), left_);
    dc.FillSolidRect(CRect(c.right - 1, c.top, c.right, c.bottom), right_);
}
