/*
 * Polls a stream's two rates on a timer into public fields and paints from those fields, so a
 * repaint between ticks shows the last values without asking the business manager.
 */
#include "plugins/Lumet/Bars/DlgLiveVideoFloatInfoBar.h"

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "plugins/Lumet/Bars/BarLayout.h"
#include "plugins/Lumet/Bars/BarPainting.h"

BOOL CDlgLiveVideoFloatInfoBar::Create(CWnd* pane) {
    return CreateEx(0, "CDlgLiveVideoFloatInfoBar", "", WS_CHILD, RECT{}, pane, 0);
}

void CDlgLiveVideoFloatInfoBar::ShowBar(bool show) {
    if (show) {
        // The first tick comes a full period later, so until then the bar shows whatever rates the
        // fields still hold, 0 on a new object.
        SetTimer(kRateTimer, kRatePeriodMs);
        ShowWindow(SW_SHOWNOACTIVATE);
    } else {
        KillTimer(kRateTimer);
        ShowWindow(SW_HIDE);
    }
}

std::string CDlgLiveVideoFloatInfoBar::Text() const {
    return lumet::InfoBarText(m_fFrameRate, m_fBitRate);
}

void CDlgLiveVideoFloatInfoBar::OnTimer(UINT_PTR id) {
    if (id != kRateTimer) return;
    // The results are not looked at: a stream that cannot answer keeps its last rates.
    if (m_pBusiness != nullptr) {
        m_pBusiness->GetPlayFPS(m_lPlayHandle, m_fFrameRate);
        m_pBusiness->GetVideoKBPS(m_lPlayHandle, m_fBitRate);
    }
    Invalidate(FALSE);
}

// Reports the background as erased without filling it, which keeps the picture visible around the
// text.
BOOL CDlgLiveVideoFloatInfoBar::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CDlgLiveVideoFloatInfoBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    lumet::PaintBarText(dc, client, lumet::InfoTextLeft(client.Width()), Text());
}
