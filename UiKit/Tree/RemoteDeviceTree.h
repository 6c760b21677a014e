#pragma once
// CRemoteDeviceTree: the bitmap tree as a page selector. The row under the cursor and the
// selected row show their own row bitmaps, and a click tells the owner window which page the
// row names (its item data).
#include "UiKit/Tree/TreeCtrlBT.h"

class CRemoteDeviceTree : public CTreeCtrlBT {
public:
    static constexpr UINT kWmPageChosen = WM_USER + 7061;
    static constexpr UINT kRowNormal = 277;
    static constexpr UINT kRowSelected = 278;
    static constexpr UINT kRowHot = 279;

    // The window that hears of the chosen page; nothing is posted anywhere else.
    void SetOwnerWindow(HWND owner) { owner_window_ = owner; }
    void SetSelectedItem(HTREEITEM item) { selected_item_ = item; }
    HTREEITEM GetSelectedPage() const { return selected_item_; }
    HTREEITEM GetHotItem() const { return hot_item_; }

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    // The selected row keeps its text colour under the mouse: the hover grey on the selected
    // row's accent could not be read.
    COLORREF RowTextColour(HTREEITEM item) const override;

private:
    bool mouse_leave_wanted_ = true;
    HWND owner_window_ = 0;
    HTREEITEM selected_item_ = 0;
    HTREEITEM hot_item_ = 0;
};
