#pragma once
// CDlgDrag: the floating window of a plug-in page whose tab was dragged out of the navigation
// bar: a slim caption (the tab, maximise or restore, close) over the plug-in window. Docking
// back returns the window and the tab to the main window and opens the page there again.
// The navigation bar that made it owns it and deletes it once it is destroyed.
#include <memory>
#include <string>

#include "Client/Navigation/DlgDragCaptionBar.h"
#include "Client/Navigation/DlgDragClientViewBar.h"
#include "Platform/Ui/Dialog.h"

class CNavigationBar;
class CNavigationBtn;
class CUIManager;

class CDlgDrag : public CDialog {
public:
    static constexpr int kNormal = 1;
    static constexpr int kMinimised = 2;
    static constexpr int kMaximised = 3;
    static constexpr int kMaximisedCaption = 30;
    static constexpr int kNormalCaption = 50;
    static constexpr int kBandHeight = 8;

    CDlgDrag(std::string title, int imageId, bool mainMaximised);
    ~CDlgDrag() override;

    void SetUIManager(CUIManager* ui) { ui_ = ui; }
    void SetSkinModule(HMODULE module) { skin_ = module; }
    // Where to post WM_FLOATWINDOW_GONE once destroyed.
    void SetGoneNotice(HWND bar, WPARAM serial) {
        goneBar_ = bar;
        serial_ = serial;
    }
    // The tab moves into the caption's tab row, drag locked.
    void AdoptTab(CNavigationBtn* tab, int plugInId, CNavigationBar* navigationBar, CWnd* mainParent);

    void SetShowState(int showCommand, bool fromButton);
    void SetFullScreen(bool on);
    bool IsMaximised() const { return showState_ == kMaximised; }
    bool PlacedByButton() const { return buttonPlacement_; }
    bool IsFullScreen() const { return fullScreen_; }
    int ShowState() const { return showState_; }
    int CaptionHeight() const;
    int PlugInId() const { return plugInId_; }
    const std::string& Title() const { return title_; }
    void LayoutAll();

    CDlgDragCaptionBar& CaptionBar() { return *captionBar_; }
    CDlgDragClientViewBar& ClientViewBar() { return *clientViewBar_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    CUIManager& Ui() const;
    CWnd* PlugInWindow() const;
    void DockBack();
    void GiveBack();
    void TellPlugInsMoved(HWND window);

    std::string title_;
    int imageId_;
    bool mainMaximised_;
    CUIManager* ui_ = nullptr;
    HMODULE skin_ = 0;
    HWND goneBar_ = 0;
    WPARAM serial_ = 0;
    CNavigationBtn* tab_ = nullptr;
    int plugInId_ = 0;
    CNavigationBar* navigationBar_ = nullptr;
    CWnd* mainParent_ = nullptr;
    bool fullScreen_ = false;
    int showState_;
    bool buttonPlacement_ = false;
    COLORREF band_ = RGB(240, 150, 40);
    COLORREF left_ = RGB(70, 73, 80);
    COLORREF right_ = RGB(70, 73, 80);
    std::unique_ptr<CDlgDragCaptionBar> captionBar_;
    std::unique_ptr<CDlgDragClientViewBar> clientViewBar_;
};
