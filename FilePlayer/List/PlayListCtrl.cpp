/*
 * Shows play-list items as rows and passes mouse events on to the parent window. items_ runs
 * parallel to the control's own rows, so insertions and deletions must go through the methods here
 * to keep index n meaning the same file in both. Mouse handlers turn a point into a row and send a
 * message, leaving it to the parent to act.
 */
#include "FilePlayer/List/PlayListCtrl.h"

#include "FilePlayer/PlayerMessages.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"

using namespace spoolet;

BOOL CPlayListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CListCtrlCl::Create(style, rect, parent, id)) return FALSE;
    SetBkColor(kRowColour);
    return TRUE;
}

void CPlayListCtrl::InsertRow(int row, const PlayItem& item) {
    const int at = InsertItem(row, item.name.c_str());
    // A refused insertion leaves items_ untouched, keeping the two sequences the same length.
    if (at < 0) return;
    SetItemText(at, 1, FormatFileSize(item.size).c_str());
    // Uses the index the control returned, not the one asked for, so the copy sits at the row's
    // real position.
    items_.insert(items_.begin() + at, item);
}

void CPlayListCtrl::DeleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(items_.size())) return;
    DeleteItem(row);
    items_.erase(items_.begin() + row);
}

void CPlayListCtrl::DeleteAllRows() {
    DeleteAllItems();
    items_.clear();
}

// Returns a copy, which stays valid when rows are inserted or deleted afterwards.
PlayItem CPlayListCtrl::RowItem(int row) const {
    if (row < 0 || row >= static_cast<int>(items_.size())) return PlayItem();
    return items_[static_cast<size_t>(row)];
}

// Searches from the top, so the lowest selected index wins; -1 means no selection.
int CPlayListCtrl::FirstSelectedRow() const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) return i;
    }
    return -1;
}

void CPlayListCtrl::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* dc = d->hDC;
    const int row = static_cast<int>(d->itemID);
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    CRect rect;
    if (!GetItemRect(row, &rect, LVIR_BOUNDS)) return;
    CRect client;
    GetClientRect(&client);
    // Stretches the row to the window's right edge, so the fill also covers the space beyond the
    // columns.
    rect.right = client.right;
    dc->FillSolidRect(&rect, selected ? kSelectedColour : kRowColour);
    CFont font;
    font.CreateFont(15, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "宋体");
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(selected ? kSelectedText : text_colour_);
    CRect text = rect;
    text.left += 6;
    // Only column 0 is painted; the size text in column 1 is stored but not drawn here.
    dc->DrawText(GetItemText(row, 0), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The local font is destroyed on return, so it must not still be selected in the device
    // context.
    dc->SelectObject(old);
}

BOOL CPlayListCtrl::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    if (dc != nullptr) dc->FillSolidRect(&client, kRowColour);
    // TRUE reports the background as erased, so no default erasing follows.
    return TRUE;
}

void CPlayListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    CListCtrlCl::OnLButtonDown(flags, point);
    const int row = HitTest(point);
    if (row >= 0 && GetParent() != nullptr) GetParent()->SendMessage(kMsgRowPress, row, 0);
}

void CPlayListCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    (void)flags;
    const int row = HitTest(point);
    if (row < 0 || GetParent() == nullptr) return;
    // The message carries a pointer to this local copy. SendMessage returns after handling, so the
    // receiver may change the rows meanwhile but must copy the item to keep it.
    const PlayItem item = RowItem(row);
    GetParent()->SendMessage(kMsgRowDblClk, 0, reinterpret_cast<LPARAM>(&item));
}

void CPlayListCtrl::OnRButtonDown(UINT flags, CPoint point) {
    (void)flags;
    // A click beside the rows is reported too, with -1 as the row and 0 as lParam; the receiver
    // has to cast wParam back to int.
    const int row = HitTest(point);
    if (GetParent() != nullptr)
        GetParent()->SendMessage(kMsgRowMenu, static_cast<WPARAM>(row), row >= 0 ? 1 : 0);
}
