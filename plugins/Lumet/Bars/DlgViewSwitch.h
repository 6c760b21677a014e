#pragma once
// CDlgViewSwitch: the pop-up above the control bar with one image button per grid layout. A
// click applies the layout at once and keeps the picker open; it hides when it loses the
// activation while the cursor is outside it. Layouts of more panes than MaxPreview allows are
// disabled, and the grid's layout is highlighted each time the picker is shown or hidden.
#include <array>

#include "Platform/Ui/Dialog.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Lumet/Bars/ViewSwitchTable.h"

class CDlgVideoView;

class CDlgViewSwitch : public CDialog {
public:
    static constexpr UINT kTemplateId = 1008;
    static constexpr int kButtonSize = 44;
    // The frame's 3 pixels and a gap, right of the last column and under the last row.
    static constexpr int kFitMargin = 5;

    CDlgViewSwitch();
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    void SetVideoView(CDlgVideoView* grid) { m_pGrid = grid; }
    BOOL Create(CWnd* parent);

    void UpdateLayoutButtons();
    bool IsShown() const { return m_bShown; }
    void SetShown(bool shown) { m_bShown = shown; }

    CPngButton* Button(UINT id);
    CPngButton* Highlighted() const { return m_pHighlighted; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    bool event(QEvent* event) override;

private:
    void OnLayoutButton(UINT id);
    void OnDeactivate();
    void LayoutButtons();
    void FitButtons();
    void Highlight(CPngButton* button);

    std::array<CPngButton, 18> m_buttons;
    CPngButton* m_pHighlighted = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    bool m_bShown = false;
    ViewStyle m_style;  // frame and fill colours
    CDlgVideoView* m_pGrid = nullptr;  // not owned
};
