/*
 * Keeps each row's check in the LVIS_SELECTED bit and the current row in the focus bit and the
 * selection mark. Presses, keys and the header change these, and DrawItem turns the bits into a
 * box image and a background. The list and its header share one image list, and a click on a row's
 * box also adjusts the header's box. The parent hears of presses through messages; a message
 * number of 0 turns that message off.
 */
#include "UiKit/CheckBoxListCtrlCl.h"

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"

void CCheckBoxListCtrlCl::LoadCheckImages(UINT bitmapId, int count, COLORREF mask) {
    if (count <= 0) return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(module_, bitmapId)) return;
    // The bitmap is a row of count equal images: 480 pixels and 20 images give 24 each. The header
    // uses images 18 and 19, so it needs at least 20.
    check_width_ = static_cast<int>(bitmap.GetBitmapDimension().cx) / count;
    check_height_ = static_cast<int>(bitmap.GetBitmapDimension().cy);
    check_images_.DeleteImageList();
    check_images_.Create(check_width_, check_height_, ILC_COLOR24 | ILC_MASK, count, 1);
    check_images_.Add(&bitmap, mask);
    header_.SetImageList(&check_images_);
    header_.SetItemImage(0, CCheckBoHeaderCtrlCl::kNotAllImage);
    header_.Invalidate(FALSE);
}

void CCheckBoxListCtrlCl::SetCheckImages(int unchecked, int checked, int third, int fourth) {
    unchecked_ = unchecked;
    checked_ = checked;
    third_ = third;
    fourth_ = fourth;
}

bool CCheckBoxListCtrlCl::AreAllChecked() const {
    // With no rows the loop below would find nothing unchecked and report true.
    if (GetItemCount() == 0) return false;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemState(i, LVIS_SELECTED) == 0) return false;
    }
    return true;
}

void CCheckBoxListCtrlCl::SetHeaderCheck(bool all) {
    header_.SetItemImage(0, all ? CCheckBoHeaderCtrlCl::kAllImage : CCheckBoHeaderCtrlCl::kNotAllImage);
    header_.Invalidate(FALSE);
}

void CCheckBoxListCtrlCl::InsertCheckColumn() { InsertColumn(0, "全部", LVCFMT_LEFT, 0, -1); }

void CCheckBoxListCtrlCl::NotifyCheckAll(bool all) {
    SendToParent(check_all_message_, all ? 1 : 0, 0);
}

void CCheckBoxListCtrlCl::SendToParent(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0) return;
    if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
}

void CCheckBoxListCtrlCl::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* dc = d->hDC;
    const int row = static_cast<int>(d->itemID);
    CRect client;
    GetClientRect(&client);
    const bool images = check_images_.GetSafeHandle() != nullptr;
    for (int column = 0; column < GetColumnCount(); ++column) {
        CRect cell;
        if (!GetSubItemRect(row, column, LVIR_LABEL, cell)) continue;
        if (column == 0) {
            // The first cell is widened to the control's left edge, where its box is drawn; the
            // others leave one pixel free on their left.
            cell.left = client.left;
        } else {
            cell.left += 1;
        }
        dc->FillSolidRect(&cell, (d->itemState & ODS_FOCUS) ? kFocusedRow : kRow);
        if (column == 0 && images) {
            const int image = (d->itemState & ODS_SELECTED) ? checked_ : unchecked_;
            check_images_.Draw(dc, image,
                               CPoint(cell.left, cell.top + (cell.Height() - check_height_) / 2),
                               ILD_TRANSPARENT);
        }
        // Text starts 5 past the box, so 29 in with a 24 wide image, or 10 in without one.
        cell.left += column == 0 && images ? check_width_ + 5 : 10;
        DrawCellText(dc, row, column, cell);
    }
}

COLORREF CCheckBoxListCtrlCl::CellTextColour() const {
    const COLORREF text = CListCtrlClCore::CellTextColour();
    // Weighted brightness from 0 to 255; light text gives way to kRowText. White gives 255 and is
    // replaced, pure red gives 76 and stays.
    const int luma = (GetRValue(text) * 299 + GetGValue(text) * 587 + GetBValue(text) * 114) / 1000;
    return luma > 128 ? kRowText : text;
}

void CCheckBoxListCtrlCl::ClearAll() {
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    header_.SetItemImage(0, CCheckBoHeaderCtrlCl::kNotAllImage);
    header_.Invalidate(FALSE);
    // Without a mark the arrow keys have no row to start from, and OnKeyDown ignores them.
    SetSelectionMark(-1);
}

void CCheckBoxListCtrlCl::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    const int row = HitTest(point);
    if (row < 0) {
        ClearAll();
        return;
    }
    CRect label;
    if (!GetSubItemRect(row, 0, LVIR_LABEL, label)) return;
    SetSelectionMark(row);
    SetItemState(row, LVIS_DROPHILITED | LVIS_FOCUSED, LVIS_DROPHILITED | LVIS_FOCUSED);
    // Read before the toggle below, which would change the answer.
    const bool wasChecked = GetItemState(row, LVIS_SELECTED) != 0;
    bool boxHit = false;
    if (check_images_.GetSafeHandle() != nullptr) {
        // Same vertical centring as in DrawItem; the two must change together. In a 30 high row a
        // 20 high box starts 5 down.
        const CRect box(label.left, label.top + (label.Height() - check_height_) / 2,
                        label.left + check_width_,
                        label.top + (label.Height() - check_height_) / 2 + check_height_);
        boxHit = box.PtInRect(point);
    }
    if (boxHit) {
        if (wasChecked) {
            SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        } else {
            SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
        // The header's box follows the rows: checking the last unchecked row sets it, unchecking a
        // row clears it.
        const int image = header_.GetItemImage(0);
        if (AreAllChecked()) {
            if (image == CCheckBoHeaderCtrlCl::kNotAllImage) {
                header_.SetItemImage(0, CCheckBoHeaderCtrlCl::kAllImage);
            }
        } else if (image == CCheckBoHeaderCtrlCl::kAllImage) {
            header_.SetItemImage(0, CCheckBoHeaderCtrlCl::kNotAllImage);
        }
        header_.Invalidate(FALSE);
    } else {
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    // lParam is 1 if the row was checked before the press or the box was hit, so it does not tell
    // the new state; 0 means a press beside the box of an unchecked row.
    SendToParent(click_message_, row, wasChecked || boxHit ? 1 : 0);
}

void CCheckBoxListCtrlCl::RightPress(CPoint point) {
    const int row = HitTest(point);
    if (row < 0) {
        ClearAll();
        return;
    }
    CRect label;
    if (!GetSubItemRect(row, 0, LVIR_LABEL, label)) return;
    SetSelectionMark(row);
    SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    // A right press counts as a click first and leaves the check alone; the parent gets both
    // messages in this order.
    SendToParent(click_message_, row, 0);
    SendToParent(right_click_message_, row, 0);
}

void CCheckBoxListCtrlCl::OnRButtonDown(UINT, CPoint point) { RightPress(point); }

void CCheckBoxListCtrlCl::OnLButtonDblClk(UINT, CPoint point) {
    const int row = HitTest(point);
    CRect label;
    if (row < 0 || !GetSubItemRect(row, 0, LVIR_LABEL, label)) return;
    SetSelectionMark(row);
    SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    SendToParent(dbl_click_message_, row, 0);
}

void CCheckBoxListCtrlCl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key != VK_UP && key != VK_DOWN) {
        CListCtrlClCore::OnKeyDown(key, repeat, flags);
        return;
    }
    const int mark = GetSelectionMark();
    const int next = key == VK_DOWN ? mark + 1 : mark - 1;
    // The arrows move only the focus and the mark and stop at both ends; checks stay and the
    // parent is not told.
    if (mark < 0 || next < 0 || next >= GetItemCount()) return;
    SetItemState(next, LVIS_FOCUSED, LVIS_FOCUSED);
    SetSelectionMark(next);
    EnsureVisible(next);
}

LRESULT CCheckBoxListCtrlCl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONDBLCLK) {
        // The second press of a fast pair arrives as a double click; handled here, it acts like
        // any other right press.
        RightPress(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    }
    return CListCtrlClCore::WindowProc(message, wParam, lParam);
}
