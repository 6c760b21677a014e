#pragma once
// The caption-less strip that the reconnect dialog and the two notices share: one line of
// text over the skin's base dialog colour and one button, "退出系统", which ends the strip
// with Cancel.
#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgNoticeStrip : public CDialog {
public:
    static constexpr UINT kLabelId = 30000;
    static constexpr UINT kExitButtonId = 30001;

    void SetSkinModule(HMODULE module) { skinModule_ = module; }
    std::string GetLabelText() const { return label_.GetText(); }

    BOOL OnInitDialog() override;

protected:
    // The label starts labelLeft pixels in and is the client width less labelWidthLess wide.
    CDlgNoticeStrip(UINT templateId, CWnd* parent, int labelLeft, int labelWidthLess);
    virtual std::string NoticeText() const = 0;
    void SetLabelText(const char* text) { label_.SetText(text); }

    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();

    HMODULE skinModule_ = 0;
    int labelLeft_;
    int labelWidthLess_;
    COLORREF background_ = RGB(226, 226, 226);
    CFontStatic label_;
    CPngButton exitButton_;
};
