/*
 * Draws list rows with a button in one column, and tells presses on that button from row presses
 * that may become drags. OnLButtonDown notes the pressed row and point, OnMouseMove starts the
 * drag once the mouse has gone far enough, and EndRowDrag finishes it on release. Without a
 * listener no row is noted and no drag starts.
 */
#include "UiKit/ListCtrlCl.h"

#include <cstdlib>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"

bool CListCtrlCl::LoadButtonStrip(HMODULE module) {
    if (module == 0) return false;
    KvImage image;
    if (!image.LoadResource(module, kButtonStrip, RT_PNG)) return false;
    button_ = image;
    // The strip holds four frames side by side. Image and width change only after a successful
    // load; while no strip is loaded, no button is drawn and no button press is recognised.
    frame_width_ = button_.GetWidth() / 4;
    return true;
}

CRect CListCtrlCl::ButtonZone(int row) const {
    CRect bounds;
    if (!GetSubItemRect(row, kButtonColumn, LVIR_BOUNDS, bounds)) return CRect();
    // Centres the zone in the column: a cell starting at 100 and 60 wide gives 120 to 140.
    const long left = bounds.left + bounds.Width() / 2 - kButtonZone / 2;
    return CRect(left, bounds.top, left + kButtonZone, bounds.bottom);
}

void CListCtrlCl::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* dc = d->hDC;
    const int row = static_cast<int>(d->itemID);
    const CRect& client = PaintClient();
    for (int column = 0; column < GetColumnCount(); ++column) {
        CRect cell;
        if (!GetSubItemRect(row, column, LVIR_LABEL, cell)) continue;
        cell.left += 1;
        if (column == GetColumnCount() - 1) cell.right = client.right;
        const bool selected = (d->itemState & ODS_SELECTED) != 0;
        const COLORREF background = selected ? selected_colour_ : CellBackground(row, column);
        // The list's paint has filled its rows with its own colour already.
        if (background != GetBkColor()) dc->FillSolidRect(&cell, background);
        DrawCellText(dc, row, column, cell);
        if (column == kButtonColumn && !button_.IsNull()) {
            // Selected is tested first, so a row both selected and disabled shows frame 2. With
            // frames 20 wide, frame 2 is cut from 40 to 60 of the strip.
            const int frame = selected ? 2 : (d->itemState & ODS_DISABLED) ? 3 : 0;
            const CRect zone = ButtonZone(row);
            dc->DrawImage(
                button_,
                CRect(zone.left, zone.top, zone.left + frame_width_,
                      zone.top + button_.GetHeight()),
                CRect(frame * frame_width_, 0, (frame + 1) * frame_width_, button_.GetHeight()));
        }
    }
}

void CListCtrlCl::OnLButtonDown(UINT flags, CPoint point) {
    Invalidate(FALSE);
    row_pressed_ = row_listener_ != nullptr ? HitTest(point) : -1;
    row_press_point_ = point;
    LVHITTESTINFO hit;
    hit.pt = point;
    SubItemHitTest(&hit);
    if (hit.iItem >= 0 && hit.iSubItem == kButtonColumn && !button_.IsNull()) {
        const CRect zone = ButtonZone(hit.iItem);
        // Both edges of the zone count.
        if (point.x >= zone.left && point.x <= zone.left + kButtonZone && point.y >= zone.top &&
            point.y <= zone.bottom) {
            // Posted, so the parent acts after this handler has ended. The return keeps the press
            // from the base class.
            if (CWnd* parent = GetParent()) parent->PostMessage(kButtonMessage, hit.iItem, 0);
            return;
        }
    }
    CListCtrlClCore::OnLButtonDown(flags, point);
}

void CListCtrlCl::OnMouseMove(UINT flags, CPoint point) {
    CListCtrlClCore::OnMouseMove(flags, point);
    if (row_listener_ == nullptr) return;
    if (!row_dragging_) {
        // Either axis is enough, and the distance must be exceeded: 4 pixels is still a press, 5
        // starts the drag.
        const bool far = std::abs(point.x - row_press_point_.x) > kDragDistance ||
                         std::abs(point.y - row_press_point_.y) > kDragDistance;
        if (row_pressed_ < 0 || !(flags & MK_LBUTTON) || !far) return;
        row_dragging_ = true;
        // With the capture, moves and the release still arrive when the mouse is outside the list.
        // The move that starts the drag is also reported as its first OnDragMove.
        SetCapture();
        row_listener_->OnDragBegin();
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    row_listener_->OnDragMove(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

void CListCtrlCl::OnLButtonUp(UINT flags, CPoint point) {
    EndRowDrag(point);
    CListCtrlClCore::OnLButtonUp(flags, point);
}

void CListCtrlCl::EndRowDrag(CPoint point) {
    const int row = row_pressed_;
    // Cleared even when no drag began, so a later move cannot start one from an old press.
    row_pressed_ = -1;
    if (!row_dragging_) return;
    // The drag state is reset before the listener is called, so IsDraggingRow is already false
    // inside OnDrop.
    row_dragging_ = false;
    ReleaseCapture();
    CPoint screen = point;
    ClientToScreen(&screen);
    // The listener may have been set to null during the drag, so it is tested again.
    if (row_listener_ != nullptr)
        row_listener_->OnDrop(static_cast<int>(screen.x), static_cast<int>(screen.y), row);
}
