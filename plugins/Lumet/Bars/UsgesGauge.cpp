/*
 * Paints a gauge from two skin bitmaps and keeps it current from a window timer. CreateGauge makes
 * the child window and starts the timer; each tick gives OnTick its turn and then asks for a
 * repaint, in which DrawnPercent supplies the figure. The bitmaps are loaded from the skin module
 * at each paint, so the module has to be set before the first one.
 */
#include "plugins/Lumet/Bars/UsgesGauge.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/MemDC.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Bars/ProcessUsage.h"

namespace {

// A skin bitmap copied unscaled from its top-left corner, clipped to the target; a bitmap
// that cannot be loaded is left out.
void DrawClipped(CDC& dc, HMODULE skin, UINT id, const CRect& target) {
    if (target.Width() <= 0 || target.Height() <= 0) return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(skin, id)) return;
    const CSize size = bitmap.GetBitmapDimension();
    // The smaller of bitmap and target is copied: a bitmap 100 wide on a target of 40 shows its
    // left 40 pixels.
    const int width = std::min<int>(size.cx, target.Width());
    const int height = std::min<int>(size.cy, target.Height());
    dc.DrawImage(bitmap.Image(), CRect(target.left, target.top, target.left + width, target.top + height),
                 CRect(0, 0, width, height));
}

}  // namespace

BOOL CUsgesGauge::CreateGauge(const RECT& rect, CWnd* parent, UINT id, const char* tip) {
    SkinXml::GetInstance()->GetWindowStyle("Base", "Wnd", "UsgesCtrl", m_textStyle);
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
    SetTimer(kTimerId, kTickMs);
    m_toolTip.Create(this);
    m_toolTip.AddTool(this, tip, nullptr, 1);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CUsgesGauge::OnTimer(UINT_PTR id) {
    if (id != kTimerId) return;
    OnTick();
    Invalidate(FALSE);
}

BOOL CUsgesGauge::OnEraseBkgnd(CDC*) { return TRUE; }

void CUsgesGauge::OnPaint() {
    CPaintDC paint(this);
    CRect r;
    GetClientRect(&r);
    CMemDC dc(&paint, &r);
    // Read once, so that the bar and the number agree within one paint.
    const int percent = DrawnPercent();
    DrawClipped(dc, m_hSkin, kEmptyBarBitmap, r);
    CRect filled = r;
    filled.right = r.left + lumet::GaugeFillWidth(r.Width(), percent);
    DrawClipped(dc, m_hSkin, kFullBarBitmap, filled);
    char text[16];
    // A negative figure reads 0%, and even the largest int needs only 12 of the 16 bytes.
    std::snprintf(text, sizeof text, "%d%%", percent < 0 ? 0 : percent);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textStyle.bkColor.ToColorRef());
    CRect band(r.left, r.top, r.right, r.bottom);
    dc.DrawText(text, &band, DT_CENTER | DT_SINGLELINE);
}
