#include "plugins/Lumet/Bars/MemUsgesCtl.h"

#include <cstdint>

#include "plugins/Lumet/Bars/ProcessUsage.h"

BOOL CMemUsgesCtl::CreateGauge(const RECT& rect, CWnd* parent) {
    if (!CUsgesGauge::CreateGauge(rect, parent, kWindowId, "内存利用率")) return FALSE;
    m_toolTip.SetDelayTime(TTDT_AUTOMATIC, kTipDelayMs);
    return TRUE;
}

int CMemUsgesCtl::DrawnPercent() {
    uint64_t total = 0, used = 0;
    // Against the whole of a large machine any client is 0 %: the gauge counts the memory in
    // 32 bits, as the memory status it was drawn for does, and shows the client against that.
    if (lumet::ReadMemoryTotal(&total) && lumet::ReadResidentSet(&used) && total > 0)
        m_nPercent = lumet::MemoryPercent(used, lumet::GaugeMemoryTotal(total));
    return m_nPercent;
}
