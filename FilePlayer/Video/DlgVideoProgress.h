#pragma once
// The seek bar: a thin dialog around the kit's progress bar, in whole seconds, advanced by its
// step once a second while a file plays; a click on it seeks the selected window.
#include "Platform/Ui/DialogEx.h"
#include "UiKit/BmpProgCtrl.h"

// The player's progress bar: two colours, no pictures.
class CPlayerProgressBar : public CBmpProgCtrl {
public:
    static constexpr COLORREF kBackground = RGB(40, 57, 65);
    static constexpr COLORREF kBar = RGB(140, 140, 0);

protected:
    void OnPaint() override;
    // The bar covers its dialog: a click on it is the dialog's.
    void OnLButtonDown(UINT flags, CPoint point) override;
};

class CDlgVideoProgress : public CDialogEx {
public:
    static constexpr UINT kBarId = 8001;
    static constexpr UINT kTimerId = 1;

    explicit CDlgVideoProgress(CWnd* parent = nullptr);

    // Range min(a, b) to max(a, b), step 1, the one-second timer (re)started.
    void StartProgress(int a, int b);
    int SetProgressStep(int n);
    int SetProgressPos(int n);
    CPlayerProgressBar& Bar() { return bar_; }

    int duration = 0;
    unsigned char noSeek = 0;

    BOOL OnInitDialog() override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    // A seek request for the selected window, unless paused or in the first second.
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    CPlayerProgressBar bar_;
    int step_ = 1;
};
