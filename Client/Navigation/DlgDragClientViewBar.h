#pragma once
// CDlgDragClientViewBar: the floating window's client area, which holds the plug-in window
// and carries its full-screen requests to the floating window.
#include "Platform/Ui/Dialog.h"

class CDlgDrag;

class CDlgDragClientViewBar : public CDialog {
public:
    explicit CDlgDragClientViewBar(CDlgDrag& floating);

    void SetColours(COLORREF band, COLORREF left, COLORREF right);
    bool IsFullScreen() const { return fullScreen_; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}

protected:
    void OnPaint() override;

private:
    CDlgDrag& floating_;
    bool fullScreen_ = false;
    COLORREF band_ = RGB(240, 150, 40);
    COLORREF left_ = RGB(70, 73, 80);
    COLORREF right_ = RGB(70, 73, 80);
};
