#pragma once
// The base of the two resource gauges: a child window that ticks once a second and draws the
// skin's empty bar, the full bar up to its percentage and the percentage over them, through
// an off-screen bitmap and without erasing first, so that it never flickers.
#include <string>

#include "Platform/Ui/ToolTipCtrl.h"
#include "Platform/Ui/WndT.h"
#include "UiKit/SkinStyles.h"

class CUsgesGauge : public CWndT<QWidget> {
public:
    static constexpr UINT kEmptyBarBitmap = 200;
    static constexpr UINT kFullBarBitmap = 201;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTickMs = 1000;

    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    // A visible child with its text colour from the skin, its timer started and its tool tip.
    BOOL CreateGauge(const RECT& rect, CWnd* parent, UINT id, const char* tip);
    // The percentage the next drawing shows.
    virtual int DrawnPercent() = 0;
    const CToolTipCtrl& ToolTip() const { return m_toolTip; }

protected:
    // Each tick; the gauge is repainted after it.
    virtual void OnTick() {}
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;

    CToolTipCtrl m_toolTip;

private:
    HMODULE m_hSkin = 0;
    WindowStyle m_textStyle;
};
