#pragma once
// CDlgBaseMode: the base of every skinned dialog. A rounded window region, a caption band and
// border painted from skin images, a caption text and a PNG close button; the dialog is dragged
// by its caption band.
#include <string>

#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Static.h"
#include "UiKit/PngButton.h"

class CDlgBaseMode : public CDialog {
public:
    static constexpr UINT kCloseButtonId = 10000;
    static constexpr UINT kCaptionId = 10001;
    // Skin images of the frame.
    static constexpr UINT kCaptionLeft = 525;
    static constexpr UINT kCaptionMiddle = 526;
    static constexpr UINT kCaptionRight = 527;
    static constexpr UINT kBorderLeft = 528;
    static constexpr UINT kBorderRight = 529;
    static constexpr UINT kBottomLeft = 530;
    static constexpr UINT kBottomMiddle = 531;
    static constexpr UINT kBottomRight = 532;
    static constexpr UINT kCloseStrip = 533;
    // Geometry of the frame, in client pixels.
    static constexpr int kCaptionHeight = 33;
    static constexpr int kBottomHeight = 11;
    static constexpr int kEdgeWidth = 9;
    static constexpr int kBodyInset = 4;

    CDlgBaseMode(UINT templateId, CWnd* parent);

    // Before the window is created.
    void SetSkinModule(HMODULE module) { skin_module_ = module; }
    HMODULE GetSkinModule() const { return skin_module_; }
    void HideCloseButton() { close_hidden_ = TRUE; }

    // An empty face keeps the one stored. The face and height apply to a caption font not
    // created yet; the colour applies at once.
    void SetTitleFont(const std::string& face, int height, COLORREF colour);
    void SetTitleOffset(int x);
    // The caption's width (130 unless set).
    void SetTitleWidth(int width);
    // Does nothing before OnInitDialog has made the caption.
    void SetTitle(const std::string& text);

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void DrawBackground(CDC* dc);
    void OnCloseButton();

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void CreateCaptionControls();
    void LayoutTitle();
    void ApplyRoundRegion();

    HMODULE skin_module_ = 0;
    COLORREF body_colour_ = RGB(226, 226, 226);
    COLORREF caption_colour_ = RGB(255, 255, 255);
    BOOL close_hidden_ = FALSE;
    CPngButton close_button_;
    CStatic caption_;
    int caption_x_ = 30;
    int caption_width_ = 130;
    CFont caption_font_;
    std::string caption_face_ = "宋体";
    int caption_font_height_ = 16;
};
