#pragma once
// CDlgInfoShow: the small panel at the control bar's right end with the "CPU:" and "内存:"
// gauges and their captions, on the skin's panel bitmap.
#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"
#include "plugins/Lumet/Bars/CpuUsgesCtl.h"
#include "plugins/Lumet/Bars/MemUsgesCtl.h"

class CDlgInfoShow : public CDialog {
public:
    static constexpr UINT kTemplateId = 1005;
    static constexpr UINT kCpuCaptionId = 2102;
    static constexpr UINT kMemCaptionId = 2103;
    static constexpr UINT kBackgroundBitmap = 202;

    CDlgInfoShow();
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    BOOL Create(CWnd* parent);

    CCpuUsgesCtl& CpuGauge() { return m_cpuGauge; }
    CMemUsgesCtl& MemGauge() { return m_memGauge; }
    CFontStatic& CpuCaption() { return m_cpuCaption; }
    CFontStatic& MemCaption() { return m_memCaption; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    void CreateControls();
    void LayoutControls();

    CMemUsgesCtl m_memGauge;
    CCpuUsgesCtl m_cpuGauge;
    CFontStatic m_cpuCaption;
    CFontStatic m_memCaption;
    HMODULE m_hSkin = 0;
};
