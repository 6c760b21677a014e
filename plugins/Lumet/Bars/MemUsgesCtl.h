#pragma once
// CMemUsgesCtl: the "内存:" gauge, the process's resident set over the machine's physical
// memory counted in 32 bits (4 GiB at most), sampled at each drawing; its tip waits a second.
#include "plugins/Lumet/Bars/UsgesGauge.h"

class CMemUsgesCtl : public CUsgesGauge {
public:
    static constexpr UINT kWindowId = 2101;
    static constexpr int kTipDelayMs = 1000;

    BOOL CreateGauge(const RECT& rect, CWnd* parent);
    // Samples; an unreadable counter keeps the previous percentage.
    int DrawnPercent() override;
    int Percent() const { return m_nPercent; }

private:
    int m_nPercent = 0;
};
