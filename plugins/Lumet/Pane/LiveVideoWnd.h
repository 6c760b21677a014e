#pragma once
// CLiveVideoWnd: one pane of the grid. So far a plain window of the pane colour that knows
// its number and tells the grid of its clicks; the live video comes to it later.
#include <QWidget>

#include "Platform/Ui/WndT.h"

// Pane to grid, wParam the pane number, lParam a POINT in screen coordinates.
constexpr UINT WM_PANE_DBLCLK = WM_USER + 1010;
constexpr UINT WM_PANE_LBUTTONDOWN = WM_USER + 1011;
constexpr UINT WM_PANE_RBUTTONDOWN = WM_USER + 1012;
constexpr UINT WM_PANE_MOUSEMOVE = WM_USER + 1014;
// lParam a POINT in the pane's client coordinates.
constexpr UINT WM_PANE_MOUSELEAVE = WM_USER + 1016;

class CLiveVideoWnd : public CWndT<QWidget> {
public:
    static constexpr int kFirstControlId = 20000;  // a pane's control id is this + its number

    BOOL Create(CWnd* grid, int number, COLORREF background);
    int Number() const { return number_; }
    void SetNumber(int number) { number_ = number; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void TellGrid(UINT message, CPoint point);

    int number_ = 0;
    COLORREF background_ = 0;
    bool tracking_ = false;  // the leave of the cursor is asked for
    CPoint last_;            // where the cursor last moved, client coordinates
};
