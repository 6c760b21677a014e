#pragma once
// CMemUsgesCtl: the "内存:" gauge, the process's resident set over the machine's physical
// memory, sampled at each drawing. Totals are 64-bit, so machines above 4 GiB read right.
#include "plugins/Lumet/Bars/UsgesGauge.h"

class CMemUsgesCtl : public CUsgesGauge {
public:
    static constexpr UINT kWindowId = 2101;

    BOOL CreateGauge(const RECT& rect, CWnd* parent);
    // Samples; an unreadable counter keeps the previous percentage.
    int DrawnPercent() override;
    int Percent() const { return m_nPercent; }

private:
    int m_nPercent = 0;
};
