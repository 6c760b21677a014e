#pragma once
// CImageListCtrlCl: the owner-drawn list whose cells show an image of its image list or their
// text. A click on a cell image sends the image-click message (row, column) to the parent.
#include "Platform/Ui/ImageList.h"
#include "UiKit/ListCtrlClCore.h"

class CImageListCtrlCl : public CListCtrlClCore {
public:
    static constexpr int kCellMargin = 5;

    CImageListCtrlCl() : CListCtrlClCore(&header_) {}

    void SetSelectedColor(COLORREF colour) { selected_colour_ = colour; }
    // The bitmap of the resource module in count equal images.
    void LoadImages(UINT bitmapId, int count, COLORREF mask);
    void SetImageClickMessage(UINT message) { image_click_message_ = message; }
    // Where a cell's image is drawn; false when the cell shows its text.
    bool GetCellImageRect(int row, int column, CRect& rect) const;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

private:
    CRect CellRect(int row, int column) const;

    CHeaderCtrlCl header_;
    COLORREF selected_colour_ = RGB(180, 178, 178);
    CImageList images_;
    int image_width_ = 0;
    int image_height_ = 0;
    UINT image_click_message_ = 0;
};
