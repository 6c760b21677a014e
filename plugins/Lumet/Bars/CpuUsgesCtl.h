#pragma once
// CCpuUsgesCtl: the "CPU:" gauge, the process's share of all processors. It shows 0% until
// its second tick: the first sample only primes the process-wide sampling state.
#include "plugins/Lumet/Bars/UsgesGauge.h"

class CCpuUsgesCtl : public CUsgesGauge {
public:
    static constexpr UINT kWindowId = 2100;

    BOOL CreateGauge(const RECT& rect, CWnd* parent);
    int DrawnPercent() override { return m_nValue < 0 ? 0 : m_nValue; }
    int Value() const { return m_nValue; }

protected:
    void OnTick() override;

private:
    int m_nValue = 0;
};
