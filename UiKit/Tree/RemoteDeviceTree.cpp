/*
 * Makes each row of the bitmap tree a page choice: a click posts the row's item data to the owner
 * window, and the row's state is shown by swapping its row bitmap. The mouse move and press
 * handlers run the base class first and then set the bitmaps. The selected row outranks the hot
 * one, so hovering never changes its bitmap.
 */
#include "UiKit/Tree/RemoteDeviceTree.h"

#include "Platform/Ui/WindowHandle.h"

void CRemoteDeviceTree::OnMouseMove(UINT flags, CPoint point) {
    CTreeCtrlBT::OnMouseMove(flags, point);
    const HTREEITEM item = HitTest(point);
    if (hot_item_ != 0 && hot_item_ != selected_item_) SetItemBitmap(hot_item_, kRowNormal);
    if (item != 0) {
        if (item == selected_item_) return;
        SetItemBitmap(item, kRowHot);
        hot_item_ = item;
    }
    if (mouse_leave_wanted_) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        track.dwHoverTime = HOVER_DEFAULT;
        TrackMouseEvent(&track);
        mouse_leave_wanted_ = false;
    }
}

void CRemoteDeviceTree::OnLButtonDown(UINT flags, CPoint point) {
    CTreeCtrlBT::OnLButtonDown(flags, point);
    if (selected_item_ != 0) SetItemBitmap(selected_item_, kRowNormal);
    const HTREEITEM item = HitTest(point);
    if (item != 0) {
        SetItemBitmap(item, kRowSelected);
        selected_item_ = item;
        // Only the dialog that made this tree hears of it, never a window found by title.
        if (owner_window_ != 0)
            ::PostMessage(owner_window_, kWmPageChosen, static_cast<WPARAM>(GetItemData(item)), 0);
    }
    Invalidate(FALSE);
}

COLORREF CRemoteDeviceTree::RowTextColour(HTREEITEM item) const {
    return item == selected_item_ ? GetTextColour() : CTreeCtrlBT::RowTextColour(item);
}

void CRemoteDeviceTree::OnMouseLeave() {
    if (hot_item_ != 0 && hot_item_ != selected_item_) SetItemBitmap(hot_item_, kRowNormal);
    ForgetHoverItem();
    // Leave tracking ends once it has reported, so the next move must ask again.
    mouse_leave_wanted_ = true;
    Invalidate(TRUE);
}
