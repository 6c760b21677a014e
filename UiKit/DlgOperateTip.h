#pragma once
// CDlgOperateTip: a 320 x 80 tip in the middle of the work area that fades in, holds and
// fades out through the alpha of a layered window. The cursor on it holds it fully opaque.
#include <string>

#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgOperateTip : public CDialog {
public:
    static constexpr UINT_PTR kFadeInTimer = 1;
    static constexpr UINT_PTR kHoldTimer = 2;
    static constexpr UINT_PTR kFadeOutTimer = 3;
    static constexpr UINT kStepMs = 50;
    static constexpr UINT kHoldMs = 850;
    static constexpr int kSteps = 23;
    static constexpr UINT kCloseButtonId = 1999;
    static constexpr UINT kTextId = 2000;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 80;

    CDlgOperateTip();

    // The one tip of the process, made and created without parent on the first call.
    static CDlgOperateTip* GetInstance(HMODULE skinModule);

    BOOL CreateTip(HMODULE skinModule, CWnd* parent);
    // Shows the text with a new fade cycle.
    void ShowTip(const std::string& text);
    std::string GetText() const { return text_.GetText(); }
    int GetAlphaStep() const { return step_; }

    BOOL OnInitDialog() override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void InitControls();
    void LayoutControls();
    void SetAlpha(int alpha);
    void StopTimer(UINT_PTR* timer);
    void StopAllTimers();
    void StartFadeOut();

    HMODULE skin_module_ = 0;
    bool hold_over_ = false;
    bool mouse_inside_ = false;
    bool tracking_needed_ = true;
    uint8_t step_ = 0;
    UINT_PTR fade_in_timer_ = 0;
    UINT_PTR hold_timer_ = 0;
    UINT_PTR fade_out_timer_ = 0;
    CPngButton close_button_;
    CFontStatic text_;
    COLORREF background_ = RGB(255, 255, 255);
};
