/*
 * Draws a box in the first heading and, when it is clicked, gives every row the same check state.
 * The heading's image number is the box's only state: drawing reads it, and a click flips it, then
 * updates the rows and has the list tell the parent.
 */
#include "UiKit/CheckBoHeaderCtrlCl.h"

#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/ImageList.h"
#include "UiKit/CheckBoxListCtrlCl.h"

void CCheckBoHeaderCtrlCl::DrawHeadingExtras(CDC* dc, int item, CRect& textRect) {
    if (item != 0 || GetImageList() == nullptr) return;
    CListCtrl* list = GetListCtrl();
    const int image = list != nullptr && list->GetItemCount() == 0 ? kNotAllImage : GetItemImage(0);
    GetImageList()->Draw(dc, image, CPoint(textRect.left, 0), ILD_TRANSPARENT);
    textRect.left += 25;
}

void CCheckBoHeaderCtrlCl::OnItemClick(int index) {
    if (index != 0) return;
    CRect box;
    if (!GetItemRect(0, &box)) return;
    box.right = box.left + kBoxZone;
    // The click arrives only as a column index, so the cursor position decides whether the box was
    // hit.
    POINT cursor{};
    if (!GetCursorPos(&cursor)) return;
    ScreenToClient(&cursor);
    if (!box.PtInRect(cursor)) return;
    const int image = GetItemImage(0) == kNotAllImage ? kAllImage : kNotAllImage;
    SetItemImage(0, image);
    const bool all = image == kAllImage;
    auto* list = dynamic_cast<CCheckBoxListCtrlCl*>(GetListCtrl());
    if (list != nullptr) {
        // Index -1 addresses every row.
        list->SetItemState(-1, all ? LVIS_SELECTED : 0, LVIS_SELECTED);
        list->NotifyCheckAll(all);
    }
    Invalidate(FALSE);
}
