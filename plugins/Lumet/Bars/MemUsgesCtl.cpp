#include "plugins/Lumet/Bars/MemUsgesCtl.h"

#include <cstdint>

#include "plugins/Lumet/Bars/ProcessUsage.h"

BOOL CMemUsgesCtl::CreateGauge(const RECT& rect, CWnd* parent) {
    return CUsgesGauge::CreateGauge(rect, parent, kWindowId, "内存利用率");
}

int CMemUsgesCtl::DrawnPercent() {
    uint64_t total = 0, used = 0;
    if (lumet::ReadMemoryTotal(&total) && lumet::ReadResidentSet(&used) && total > 0)
        m_nPercent = lumet::MemoryPercent(used, total);
    return m_nPercent;
}
