#include "UiKit/ListCtrlCl.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"

bool CListCtrlCl::LoadButtonStrip(HMODULE module) {
    if (module == 0) return false;
    KvImage image;
    if (!image.LoadResource(module, kButtonStrip, RT_PNG)) return false;
    button_ = image;
    frame_width_ = button_.GetWidth() / 4;
    return true;
}

CRect CListCtrlCl::ButtonZone(int row) const {
    CRect bounds;
    if (!GetSubItemRect(row, kButtonColumn, LVIR_BOUNDS, bounds)) return CRect();
    const long left = bounds.left + bounds.Width() / 2 - kButtonZone / 2;
    return CRect(left, bounds.top, left + kButtonZone, bounds.bottom);
}

void CListCtrlCl::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* dc = d->hDC;
    const int row = static_cast<int>(d->itemID);
    CRect client;
    GetClientRect(&client);
    for (int column = 0; column < GetColumnCount(); ++column) {
        CRect cell;
        if (!GetSubItemRect(row, column, LVIR_LABEL, cell)) continue;
        cell.left += 1;
        if (column == GetColumnCount() - 1) cell.right = client.right;
        const bool selected = (d->itemState & ODS_SELECTED) != 0;
        dc->FillSolidRect(&cell, selected ? selected_colour_ : CellBackground(row, column));
        DrawCellText(dc, row, column, cell);
        if (column == kButtonColumn && !button_.IsNull()) {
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
    LVHITTESTINFO hit;
    hit.pt = point;
    SubItemHitTest(&hit);
    if (hit.iItem >= 0 && hit.iSubItem == kButtonColumn && !button_.IsNull()) {
        const CRect zone = ButtonZone(hit.iItem);
        // Both edges of the zone count.
        if (point.x >= zone.left && point.x <= zone.left + kButtonZone && point.y >= zone.top &&
            point.y <= zone.bottom) {
            if (CWnd* parent = GetParent()) parent->PostMessage(kButtonMessage, hit.iItem, 0);
            return;
        }
    }
    CListCtrlClCore::OnLButtonDown(flags, point);
}
