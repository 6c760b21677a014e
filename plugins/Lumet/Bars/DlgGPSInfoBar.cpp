/*
 * Paints the optional pin and the position text after it. The setters only store a value and ask
 * for a repaint; the layout is worked out anew at each paint.
 */
#include "plugins/Lumet/Bars/DlgGPSInfoBar.h"

#include <algorithm>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"
#include "plugins/Lumet/Bars/BarPainting.h"

namespace {
constexpr int kPinLeft = 10;
constexpr int kPinTop = 2;
constexpr int kTextGap = 5;
}  // namespace

BOOL CDlgGPSInfoBar::Create(CWnd* pane, HMODULE skinModule) {
    if (skinModule != 0) m_icon.LoadResource(skinModule, kPinImage, RT_PNG);
    return CreateEx(0, "CDlgGPSInfoBar", "", WS_CHILD, RECT{}, pane, 0);
}

void CDlgGPSInfoBar::SetGpsText(const std::string& text) {
    m_strGpsText = text;
    Invalidate(FALSE);
}

void CDlgGPSInfoBar::SetTextRight(int right) {
    // An unchanged edge causes no repaint.
    if (right == m_nTextRight) return;
    m_nTextRight = right;
    Invalidate(FALSE);
}

BOOL CDlgGPSInfoBar::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CDlgGPSInfoBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    int left = kPinLeft;
    if (!m_icon.IsNull()) {
        dc.DrawImage(m_icon, kPinLeft, kPinTop);
        // A pin 16 pixels wide puts the text at 10 + 16 + 5 = 31.
        left = kPinLeft + m_icon.GetWidth() + kTextGap;
    }
    // Zero is a real edge that leaves no room for text; only a negative value means no limit. A
    // limit beyond the bar is cut to its width.
    if (m_nTextRight < 0)
        lumet::PaintBarText(dc, client, left, m_strGpsText);
    else
        lumet::PaintBarTextUpTo(dc, client, left, std::min(m_nTextRight, static_cast<int>(client.Width())), m_strGpsText);
}
