/*
 * Adds multiple selection to the list control by handling modified clicks itself and leaving plain
 * ones to the base class. The selection mark is the fixed end of a Shift range, and the Ctrl and
 * right clicks here move it.
 */
#include "plugins/Kelda/Download/DownloadListCtrl.h"

#include <algorithm>

#include "Platform/Ui/CommonNotify.h"

std::vector<int> CDownloadListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetItemState(row, LVIS_SELECTED) != 0) rows.push_back(row);
    }
    return rows;
}

void CDownloadListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    const int row = HitTest(point);
    if (row < 0 || (flags & (MK_CONTROL | MK_SHIFT)) == 0) {
        CListCtrlCl::OnLButtonDown(flags, point);
        return;
    }
    SetFocus();
    if (flags & MK_SHIFT) {
        // The mark stays put during a Shift click, so later ranges turn on the same row. With the
        // mark at 2, a click on row 5 selects 2 to 5, and a next one on row 0 selects 0 to 2.
        const int anchor = GetSelectionMark() < 0 ? row : GetSelectionMark();
        for (int r = 0; r < GetItemCount(); ++r) {
            const bool inRange = r >= std::min(anchor, row) && r <= std::max(anchor, row);
            SetItemState(r, inRange ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
        return;
    }
    const bool selected = GetItemState(row, LVIS_SELECTED) != 0;
    SetItemState(row, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    SetSelectionMark(row);
}

void CDownloadListCtrl::OnRButtonDown(UINT flags, CPoint point) {
    const int row = HitTest(point);
    // A right click on a selected row keeps the whole selection, so a command can act on all its
    // rows.
    if (row >= 0 && GetItemState(row, LVIS_SELECTED) == 0) {
        SetItemState(-1, 0, LVIS_SELECTED);
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SetSelectionMark(row);
    }
    CListCtrlCl::OnRButtonDown(flags, point);
    if (CWnd* parent = GetParent()) {
        NMHDR header;
        header.hwndFrom = GetSafeHwnd();
        header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        header.code = NM_RCLICK;
        parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
}
