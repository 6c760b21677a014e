#pragma once
// CDlgInfoTip: the base of the tips in the bottom-right corner of the screen, just above or
// beside the task bar. A flat background from the style sheet, a small close button; the
// tip hides on the first 5-second check that finds the cursor outside it.
#include "Platform/Ui/Dialog.h"
#include "UiKit/PngButton.h"

class CDlgInfoTip : public CDialog {
public:
    static constexpr UINT_PTR kAutoCloseTimer = 100;
    static constexpr UINT kAutoCloseMs = 5000;
    static constexpr UINT kCloseStrip = 749;
    // The size the placement counts with.
    static constexpr int kPlaceWidth = 260;
    static constexpr int kPlaceHeight = 176;

    CDlgInfoTip(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnCancel() override;

    bool IsShown() const { return shown_; }
    void PlaceAboveTaskbar();
    COLORREF GetBackgroundColour() const { return background_; }

protected:
    void SetTipSkinModule(HMODULE module) { skin_module_ = module; }
    HMODULE GetTipSkinModule() const { return skin_module_; }
    void SetShown(bool shown) { shown_ = shown; }

    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;

private:
    void InitControls();
    void PlaceCloseButton();

    HMODULE skin_module_ = 0;
    bool shown_ = false;
    CPngButton close_button_;
    COLORREF background_ = RGB(255, 255, 255);
};
