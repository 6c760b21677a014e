#pragma once
// CDlgVideoFloatBarExpand: the small bar under a narrow pane's tool bar that holds the tool
// buttons which did not fit there. It has its own copy of the ten pair buttons and shows the
// ones it is given; a click works on the pane, which it finds again by its window handle.
#include <array>
#include <vector>

#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Lumet/Pane/ToolButtons.h"
#include "Platform/Ui/Dialog.h"

class CLiveVideoWnd;

class CDlgVideoFloatBarExpand : public CDialog {
public:
    explicit CDlgVideoFloatBarExpand(CWnd* toolBar);

    // Before Create.
    void SetPaneWindow(HWND pane) { m_hPane = pane; }
    void SetSkinModule(HMODULE skin) { m_hSkinModule = skin; }
    BOOL CreateExpand();

    // Shows the own buttons with the ids of these tool-bar buttons, in their order.
    void SetButtons(const std::vector<CPngButton*>& toolButtons);
    // Each shown pair button gives way to the one that fits the states, in its place.
    void SetButtonStates(const lumet::ToolStates& states);
    void ShowExpand(bool show);
    bool IsShown() const { return m_bShown; }

    CPngButton* Button(UINT id);
    const std::vector<CPngButton*>& ShownButtons() const { return m_shown; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    CLiveVideoWnd* Pane() const;
    void Relay(UINT message, UINT flags, CPoint client);
    void Layout();

    std::array<CPngButton, 10> m_buttons;
    std::vector<CPngButton*> m_all;
    std::vector<CPngButton*> m_shown;
    HMODULE m_hSkinModule = 0;
    bool m_bShown = false;
    HWND m_hPane = 0;
    bool m_bMouseTracked = false;
    COLORREF m_frameColour = RGB(64, 66, 72);
    COLORREF m_fillColour = RGB(36, 38, 42);
    CWnd* m_pToolBar;
};
