/*
 * Takes a fresh CPU share of the process on each tick for drawing.
 */
#include "plugins/Lumet/Bars/CpuUsgesCtl.h"

#include "plugins/Lumet/Bars/ProcessUsage.h"

BOOL CCpuUsgesCtl::CreateGauge(const RECT& rect, CWnd* parent) {
    return CUsgesGauge::CreateGauge(rect, parent, kWindowId, "CPU利用率");
}

void CCpuUsgesCtl::OnTick() { m_nValue = lumet::GetProcessCpuUsage(); }
