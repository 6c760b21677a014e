/*
 * Declares a caption that keeps no window state of its own beyond the tab id and the last restore;
 * the show state lives in the floating window it refers to. Create it as a dialog first, then call
 * SetTab, since the tab row's window is made in OnInitDialog.
 */
#pragma once
// CDlgDragCaptionBar: the floating window's caption: its tab row and the close, maximise and
// restore buttons. Pressing it moves the floating window.
#include <memory>

#include "Client/Navigation/DragNavigationBar.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/PngButton.h"

class CDlgDrag;
class CUIManager;

class CDlgDragCaptionBar : public CDialog {
public:
    static constexpr UINT kTabBarId = 1524;
    static constexpr UINT kMaximizeId = 4001;
    static constexpr UINT kCloseId = 4003;
    static constexpr UINT kSettingsId = 4004;
    static constexpr UINT kLockId = 4005;
    static constexpr UINT kRestoreId = 4006;
    // Height in pixels, from the caption's top, of the part that starts a window move.
    static constexpr int kMoveBand = 33;

    CDlgDragCaptionBar(CDlgDrag& floating, bool mainMaximised, CUIManager* ui, HMODULE skin);

    void SetTab(CNavigationBtn* tab);
    int TabId() const { return tabId_; }
    bool RestoredBySize() const { return restoredBySize_; }
    CDragNavigationBar& TabBar() { return tabBar_; }
    // Returns null for an id that is not one of the caption buttons.
    CPngButton* Button(UINT id);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Empty so that Enter does not end the dialog.
    void OnOK() override {}

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    void LayoutControls();
    void Maximise(bool fromButton);
    void Restore(bool fromButton);

    // A reference to the owner, which must outlive this bar.
    CDlgDrag& floating_;
    // Read only at creation, to choose between the maximise and restore buttons.
    bool mainMaximised_;
    HMODULE skin_;
    // True after Restore, whichever input caused it, and false again after Maximise.
    bool restoredBySize_ = false;
    int tabId_ = 0;
    CDragNavigationBar tabBar_;
    CPngButton close_, maximise_, restore_, lock_, settings_;
};
