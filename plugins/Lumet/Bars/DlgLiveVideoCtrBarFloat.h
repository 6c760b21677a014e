#pragma once
// CDlgLiveVideoCtrBarFloat: the borderless top-most host at the bottom of the screen that
// carries the control bar in full screen. The grid owns it and shows it when the cursor
// reaches the grid's bottom edge; the bar itself covers it.
#include "Platform/Ui/Dialog.h"

class CDlgLiveVideoCtrlBar;

class CDlgLiveVideoCtrBarFloat : public CDialog {
public:
    static constexpr UINT kTemplateId = 1009;
    static constexpr int kHeight = 49;

    CDlgLiveVideoCtrBarFloat();
    BOOL Create(CWnd* parent);

    // The bar becomes a child of the host and fills its client area.
    void AttachBar(CDlgLiveVideoCtrlBar* bar);
    CDlgLiveVideoCtrlBar* Bar() const { return m_pBar; }
    // The grid's flags for the attached bar, then its refresh; nothing without a bar window.
    void SetStates(bool anyOpen, bool playing, bool recording, bool soundOn, bool cycling);
    bool IsShown() const { return m_bShown; }
    void SetShown(bool shown) { m_bShown = shown; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    void StretchBar();

    CDlgLiveVideoCtrlBar* m_pBar = nullptr;  // not owned
    bool m_bShown = false;
};
