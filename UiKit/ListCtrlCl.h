#pragma once
// CListCtrlCl: the kit's plain owner-drawn list, with a four-frame button drawn in the fourth
// column. A click in the button's 20-pixel zone posts WM_USER + 5000 (row, 0) to the parent.
#include "Platform/Ui/Image.h"
#include "UiKit/ListCtrlClCore.h"

class CListCtrlCl : public CListCtrlClCore {
public:
    static constexpr UINT kButtonMessage = WM_USER + 5000;
    static constexpr UINT kButtonStrip = 414;
    static constexpr int kButtonColumn = 3;
    static constexpr int kButtonZone = 20;

    CListCtrlCl() : CListCtrlClCore(&header_) {}

    void SetSelectedColor(COLORREF colour) { selected_colour_ = colour; }
    bool LoadButtonStrip(HMODULE module);
    // The button zone of a row's column-3 cell.
    CRect ButtonZone(int row) const;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    CHeaderCtrlCl header_;
    COLORREF selected_colour_ = RGB(180, 178, 178);
    KvImage button_;
    int frame_width_ = 0;
};
