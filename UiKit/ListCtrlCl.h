#pragma once
// CListCtrlCl: the kit's plain owner-drawn list, with a four-frame button drawn in the fourth
// column. A click in the button's 20-pixel zone posts WM_USER + 5000 (row, 0) to the parent.
// With a drag listener, a row pressed and dragged is dragged: the listener hears that the drag
// began, the screen point of every move, and the screen point of the release with the row.
#include "Platform/Ui/Image.h"
#include "UiKit/ListCtrlClCore.h"
#include "UiKit/Tree/DragEventListener.h"

class CListCtrlCl : public CListCtrlClCore {
public:
    static constexpr UINT kButtonMessage = WM_USER + 5000;
    static constexpr UINT kButtonStrip = 414;
    static constexpr int kButtonColumn = 3;
    static constexpr int kButtonZone = 20;

    // How far the pressed button must move before the press becomes a drag.
    static constexpr int kDragDistance = 4;

    CListCtrlCl() : CListCtrlClCore(&header_) {}

    void SetSelectedColor(COLORREF colour) { selected_colour_ = colour; }
    bool LoadButtonStrip(HMODULE module);
    // The button zone of a row's column-3 cell.
    CRect ButtonZone(int row) const;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

    // Null turns row dragging off.
    void SetRowDragListener(CDragEventListener* listener) { row_listener_ = listener; }
    bool IsDraggingRow() const { return row_dragging_; }

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    void EndRowDrag(CPoint point);

    CDragEventListener* row_listener_ = nullptr;
    int row_pressed_ = -1;
    bool row_dragging_ = false;
    CPoint row_press_point_;

    CHeaderCtrlCl header_;
    COLORREF selected_colour_ = RGB(180, 178, 178);
    KvImage button_;
    int frame_width_ = 0;
};
