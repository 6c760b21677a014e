// The skinned tree's geometry, hit tests and painting.
#include <QPainter>
#include <cstring>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace kvcustomtreepaint {

// A line of every other pixel, the phase fixed to the pixel grid so that the lines of
// neighbouring rows join up. Horizontal or vertical only; the end point is left out.
void DottedLine(CDC* dc, long x0, long y0, long x1, long y1, COLORREF colour) {
    // A device context without a painter draws nothing, so callers need no check of their own.
    QPainter* painter = dc->GetPainter();
    if (painter == nullptr) return;
    painter->save();
    painter->setPen(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    // Each step is -1, 0 or 1, so a line may run either way. On a slanted line of unequal sides
    // one coordinate would pass its end and the loop would not stop, hence the limit to straight
    // lines. Equal end points draw nothing.
    const long dx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0;
    const long dy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
    for (long x = x0, y = y0; x != x1 || y != y1; x += dx, y += dy) {
        // The parity of x + y picks the pixels, not the distance from the start: at x = 5, from y
        // = 10 to 14, the dots fall on 11 and 13 whichever row asked for them.
        if (((x + y) & 1) == 0) painter->drawPoint(static_cast<int>(x), static_cast<int>(y));
    }
    painter->restore();
}

}  // namespace kvcustomtreepaint

// ---- geometry ----

int CCustomTreeCtrl::GetSpaceWidth(CDC* dc) {
    return static_cast<int>(dc->GetTextExtent(" ", 1).cx);
}

// Takes the text rectangle the tree reports and moves its left edge to where this class draws the
// text. The distance to the first root's text gives the depth, and scrolling cancels out of it, so
// the scroll position is taken off separately. With gap 4, item text at 60, root text at 20, root
// row at 0 and scroll 10, x starts at 4 + 40 - 10 = 34; a check box of 13, an icon of 16 and an
// indent of 19 bring it to 34 + 17 + 20 + 19 = 90.
void CCustomTreeCtrl::GetItemTextLeft(CRect* rect) const {
    CRect root;
    CRect rootText;
    const HTREEITEM first = GetRootItem();
    if (first != 0) {
        GetItemRect(first, &root, FALSE);
        GetItemRect(first, &rootText, TRUE);
    }
    long d = rect->left + root.left - rootText.left;
    if (d < 0) d = 0;
    long x = gap_ + d - GetScrollPos(SB_HORZ);
    const DWORD style = GetStyle();
    if ((style & TVS_CHECKBOXES) && check_images_.GetSafeHandle() != nullptr)
        x += check_width_ + gap_;
    if (item_images_.GetSafeHandle() != nullptr) x += icon_width_ + gap_;
    // The extra column is reserved for the buttons and lines of root items. It shifts every depth
    // alike, because depth is measured from the root.
    if ((style & (TVS_HASBUTTONS | TVS_HASLINES)) && (style & TVS_LINESATROOT))
        x += static_cast<long>(GetIndent());
    rect->left = x;
}

// Takes back the icon and check box columns that GetItemTextLeft added, so the conditions here
// must stay the same as there. In that example 90 - 20 - 17 gives 53, the content start.
void CCustomTreeCtrl::AdjustForImages(CRect* rect) const {
    if (item_images_.GetSafeHandle() != nullptr) rect->left -= icon_width_ + gap_;
    if ((GetStyle() & TVS_CHECKBOXES) && check_images_.GetSafeHandle() != nullptr)
        rect->left -= check_width_ + gap_;
}

// The distance from the content start back to the vertical line and the button's middle. With an
// indent of 19 and check boxes 13 wide it is 19 - 6 = 13, which puts the line under the middle of
// the parent's check box, as the parent starts 19 further left. The check box is asked about first
// because it stands left of the icon; with neither, half the indent is used, rounded up.
int CCustomTreeCtrl::GetItemIndent() const {
    const DWORD style = GetStyle();
    if (!(style & (TVS_HASBUTTONS | TVS_HASLINES))) return 0;
    const int n = static_cast<int>(GetIndent());
    if ((style & TVS_CHECKBOXES) && check_images_.GetSafeHandle() != nullptr)
        return n - check_width_ / 2;
    if (item_images_.GetSafeHandle() != nullptr) return n - icon_width_ / 2;
    return n / 2 + n % 2;
}

// Gives an empty rectangle when the tree has none for the item. The two calls must keep this
// order: the second undoes part of what the first added, and what remains is gap, depth, scroll
// and root column.
CRect CCustomTreeCtrl::ContentRect(HTREEITEM item) const {
    CRect rect;
    if (!GetItemRect(item, &rect, TRUE)) return CRect();
    GetItemTextLeft(&rect);
    AdjustForImages(&rect);
    return rect;
}

// ---- hit tests ----

CRect CCustomTreeCtrl::CheckBoxRect(HTREEITEM item) const {
    if (!HasCheckBoxes() || check_images_.GetImageCount() <= 0) return CRect();
    CRect text;
    if (!GetItemRect(item, &text, TRUE)) return CRect();
    const CRect content = ContentRect(item);
    // The same centring as in DrawItemIconAndCheck, so that the box that takes the click is the
    // box that is seen.
    const long top = text.top + (text.Height() - check_height_) / 2;
    return CRect(content.left, top, content.left + check_width_, top + check_height_);
}

// The row under the point is found first, then its box is tested. The out parameter is cleared at
// the start, so it holds an item only when the result is TRUE.
BOOL CCustomTreeCtrl::HitTestCheckBox(int x, int y, HTREEITEM* item) const {
    *item = 0;
    const HTREEITEM hit = HitTest(CPoint(x, y));
    if (hit == 0) return FALSE;
    if (CheckBoxRect(hit).PtInRect(CPoint(x, y))) *item = hit;
    return *item != 0;
}

BOOL CCustomTreeCtrl::HitTestButton(int x, int y, HTREEITEM* item) const {
    *item = 0;
    if (!(GetStyle() & TVS_HASBUTTONS)) return FALSE;
    const HTREEITEM hit = HitTest(CPoint(x, y));
    if (hit == 0 || !HasChildren(hit)) return FALSE;
    // DrawItem draws no button on a root item without TVS_LINESATROOT, so none can be hit there
    // either.
    if (GetParentItem(hit) == 0 && !(GetStyle() & TVS_LINESATROOT)) return FALSE;
    CRect text;
    GetItemRect(hit, &text, TRUE);
    const CRect content = ContentRect(hit);
    // The area is larger than the picture: it takes the full row height and reaches right up to
    // the content. With content at 53, indent 13 and a button 9 wide it runs from 53 - 13 - 4 = 36
    // to 53, while the picture ends at 45.
    const CRect area(content.left - GetItemIndent() - (button_width_ - 1) / 2, text.top,
                     content.left, text.bottom);
    if (area.PtInRect(CPoint(x, y))) *item = hit;
    return *item != 0;
}

// Returns FALSE and leaves the header alone while the cursor is over an item's content, up to one
// gap from the right edge. Anywhere else it blanks the tip's text and returns TRUE.
BOOL CCustomTreeCtrl::OnToolTipNeedText(UINT, NMHDR* header, LRESULT* result) {
    *result = 0;
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const HTREEITEM item = HitTest(CPoint(cursor));
    CRect client;
    GetClientRect(&client);
    if (item != 0) {
        const CRect content = ContentRect(item);
        if (cursor.x >= content.left && cursor.x <= client.right - gap_) return FALSE;
    }
    // The ANSI and wide requests carry different structures, so the code must be checked before
    // the header is cast.
    if (header->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        info->lpszText = nullptr;
        std::memset(info->szText, 0, sizeof(info->szText));
    } else if (header->code == TTN_NEEDTEXTW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        info->lpszText = nullptr;
        std::memset(info->szText, 0, sizeof(info->szText));
    }
    return TRUE;
}

// ---- painting ----

void CCustomTreeCtrl::OnPaint() {
    // The whole client area is composed in a memory bitmap and copied to the window in one step,
    // so half-drawn rows do not show.
    CPaintDC dc(this);
    GetClientRect(&client_);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, static_cast<int>(client_.Width()),
                                  static_cast<int>(client_.Height()));
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CFont* oldFont = memory.SelectObject(GetFont());
    const int oldMode = memory.SetBkMode(TRANSPARENT);
    // gap_ must be measured before any drawing, with the window's font already selected. The
    // geometry and hit tests read it too, so between paints they work with the value left here.
    gap_ = GetSpaceWidth(&memory);
    DrawBackground(&memory);
    DrawVisibleItems(&memory);
    dc.BitBlt(static_cast<int>(client_.left), static_cast<int>(client_.top),
              static_cast<int>(client_.Width()), static_cast<int>(client_.Height()), &memory, 0, 0,
              SRCCOPY);
    // The old objects go back before the function ends: bitmap is destroyed before memory, and a
    // bitmap should not be destroyed while a context still has it selected.
    memory.SetBkMode(oldMode);
    memory.SelectObject(oldFont);
    memory.SelectObject(oldBitmap);
    memory.DeleteDC();
}

void CCustomTreeCtrl::DrawBackground(CDC* dc) {
    if (!background_.IsCreated()) {
        dc->FillSolidRect(&client_, bk_colour_);
        return;
    }
    // The source is the whole bitmap and the target the whole client area, so the picture follows
    // the window's size.
    const CSize size = background_.GetBitmapDimension();
    dc->DrawImage(background_.Image(), client_, CRect(0, 0, size.cx, size.cy));
}

void CCustomTreeCtrl::DrawVisibleItems(CDC* dc) {
    for (HTREEITEM item = GetFirstVisibleItem(); item != 0; item = GetNextVisibleItem(item)) {
        // Items come from top to bottom, so the first one out of view ends the pass.
        if (!IsItemVisible(item)) break;
        // The record is looked up once per item and shared through current_record_ with the
        // background and icon drawing. An item without a record is not painted at all. The pointer
        // is cleared after the loop so that it does not outlast the pass.
        current_record_ = GetItemRecord(item);
        if (current_record_ != nullptr) DrawItem(dc, item);
    }
    current_record_ = nullptr;
}

void CCustomTreeCtrl::DrawItem(CDC* dc, HTREEITEM item) {
    CRect text;
    GetItemRect(item, &text, TRUE);
    GetItemTextLeft(&text);
    text.right = client_.right - gap_;
    const CRect row(client_.left, text.top, client_.right, text.bottom);
    // Without TVS_SHOWSELALWAYS the selection shows only while GetFocus returns a window;
    // otherwise the row takes its unselected images.
    const BOOL selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) &&
                          (GetFocus() != nullptr || (GetStyle() & TVS_SHOWSELALWAYS));
    // The background covers the full row, so it has to come before the icon, text, button and
    // lines.
    DrawItemBackground(dc, row, selected);
    DrawItemIconAndCheck(dc, text, item, selected, HasCheckBoxes());
    DrawItemText(dc, text, item);
    // A root button needs TVS_LINESATROOT, since only then does GetItemTextLeft leave a column for
    // it.
    if (HasChildren(item) && (GetStyle() & TVS_HASBUTTONS) &&
        (GetParentItem(item) != 0 || (GetStyle() & TVS_LINESATROOT))) {
        DrawItemButton(dc, text, (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0);
    }
    DrawItemLines(dc, item);
}

void CCustomTreeCtrl::DrawItemBackground(CDC* dc, CRect row, BOOL selected) {
    // Once row images are loaded, select_colour_ is no longer used: a selected row without a
    // usable image gets the fallback colour, and an unselected one lets the tree's background
    // show.
    if (row_images_.GetImageCount() > 0) {
        const int index = current_record_ == nullptr ? -1
                          : selected                 ? current_record_->rowSelectedImage
                                                     : current_record_->rowImage;
        IMAGEINFO info;
        if (index >= 0 && index < row_images_.GetImageCount() &&
            row_images_.GetImageInfo(index, &info)) {
            const CRect source(info.rcImage);
            // The image list draws at the image's own size, so the image goes to a bitmap of that
            // size first and is then fitted to the row.
            CDC memory;
            memory.CreateCompatibleDC(dc);
            CBitmap picture;
            picture.CreateCompatibleBitmap(dc, static_cast<int>(source.Width()),
                                           static_cast<int>(source.Height()));
            CBitmap* old = memory.SelectObject(&picture);
            row_images_.Draw(&memory, index, CPoint(0, 0), ILD_TRANSPARENT);
            memory.SelectObject(old);
            memory.DeleteDC();
            dc->DrawImage(picture.Image(), row, CRect(0, 0, source.Width(), source.Height()));
        } else if (selected) {
            dc->FillSolidRect(&row, select_fallback_colour_);
        }
        return;
    }
    if (selected) dc->FillSolidRect(&row, select_colour_);
}

void CCustomTreeCtrl::DrawItemIconAndCheck(CDC* dc, CRect rect, HTREEITEM item, BOOL selected,
                                           BOOL checkBoxes) {
    if (item_images_.GetImageCount() <= 0 && check_images_.GetImageCount() <= 0) return;
    if (item_images_.GetSafeHandle() != nullptr) {
        // rect is a copy whose left edge walks from the text to the left, icon first and check box
        // second. An item without an icon still gives up the column, which keeps texts of one
        // level aligned and agrees with AdjustForImages.
        rect.left -= icon_width_ + gap_;
        const int index = current_record_ == nullptr ? -1
                          : selected                 ? current_record_->selectedImage
                                                     : current_record_->image;
        if (index >= 0 && index < item_images_.GetImageCount()) {
            item_images_.Draw(dc, index,
                              CPoint(rect.left, rect.top + (rect.Height() - icon_height_) / 2),
                              ILD_TRANSPARENT);
        }
    }
    if (checkBoxes && check_images_.GetSafeHandle() != nullptr) {
        rect.left -= check_width_ + gap_;
        // Bit 0 is the check and bit 1 the hover, so a checked box under the cursor takes entry 3.
        // An entry of -1 draws nothing.
        const int state = (GetCheck(item) ? 1 : 0) + (item == check_hover_item_ ? 2 : 0);
        const int index = check_indexes_[state];
        if (index >= 0 && index < check_images_.GetImageCount()) {
            check_images_.Draw(dc, index,
                               CPoint(rect.left, rect.top + (rect.Height() - check_height_) / 2),
                               ILD_TRANSPARENT);
        }
    }
}

void CCustomTreeCtrl::DrawItemText(CDC* dc, CRect rect, HTREEITEM item) {
    // The font must be selected before the text is measured, or the centring would use another
    // font's height. In a row of 26 a text 12 high starts 7 below the top.
    CFont* oldFont = dc->SelectObject(&text_font_);
    const COLORREF oldColour =
        dc->SetTextColor(item == hot_item_ ? hot_text_colour_ : text_colour_);
    const std::string text = GetItemText(item);
    const CSize extent = dc->GetTextExtent(text.c_str(), static_cast<int>(text.size()));
    rect.top += (rect.Height() - extent.cy) / 2;
    dc->DrawText(text, &rect, DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldFont);
}

void CCustomTreeCtrl::DrawItemButton(CDC* dc, CRect rect, BOOL expanded) {
    const int index = button_indexes_[expanded ? 1 : 0];
    if (button_images_.GetImageCount() <= 0 || index < 0 || index >= button_images_.GetImageCount())
        return;
    // Ends at the same left edge as ButtonImageRect and HitTestButton; a change to one of the
    // three must be made in all. A button 9 wide starts 4 left of the vertical line, which puts
    // its middle pixel on the line.
    AdjustForImages(&rect);
    rect.left -= GetItemIndent() + (button_width_ - 1) / 2;
    button_images_.Draw(dc, index,
                        CPoint(rect.left, rect.top + (rect.Height() - button_height_) / 2),
                        ILD_TRANSPARENT);
}

CRect CCustomTreeCtrl::ButtonImageRect(HTREEITEM item) const {
    if (button_images_.GetImageCount() <= 0 || !HasChildren(item)) return CRect();
    CRect text;
    if (!GetItemRect(item, &text, TRUE)) return CRect();
    const CRect content = ContentRect(item);
    const long left = content.left - GetItemIndent() - (button_width_ - 1) / 2;
    const long top = text.top + (text.Height() - button_height_) / 2;
    return CRect(left, top, left + button_width_, top + button_height_);
}

void CCustomTreeCtrl::DrawItemLines(CDC* dc, HTREEITEM item) {
    const DWORD style = GetStyle();
    if (!(style & TVS_HASLINES)) return;
    using kvcustomtreepaint::DottedLine;
    const COLORREF c = line_colour_;
    const CRect rect = ContentRect(item);
    const long L = rect.left;
    const long T = rect.top;
    const long B = rect.bottom;
    const long H = rect.Height();
    const long cy = (T + B) / 2;
    const long O = GetItemIndent();
    // X is the column of this item's vertical line. L is the content start, where the horizontal
    // stub begins.
    const long X = L - O;
    const long buttonTop = T + (H - button_height_) / 2;
    const long buttonBottom = B - (H - button_height_) / 2;
    const bool button = HasChildren(item) && (style & TVS_HASBUTTONS);
    const HTREEITEM parent = GetParentItem(item);
    const HTREEITEM next = GetNextSiblingItem(item);
    if (parent != 0) {
        if (button) {
            // The stub stops short of the button. With L = 53, O = 13 and a button 9 wide, X is
            // 40, the button covers 36 to 44, and the stub runs from 53 down to 46.
            DottedLine(dc, L, cy, L + (button_width_ + 1) / 2 - O, cy, c);
            // Only an item with a next sibling continues downwards. The upper part is
            // unconditional, as a child joins either its previous sibling or its parent.
            if (next != 0) DottedLine(dc, X, B, X, buttonBottom, c);
            DottedLine(dc, X, buttonTop, X, T, c);
        } else {
            DottedLine(dc, L, cy, X, cy, c);
            DottedLine(dc, X, next != 0 ? B : cy, X, T, c);
        }
        HTREEITEM top = parent;
        // Each ancestor that has a later sibling needs its line carried through this row, or the
        // line would break beside an open subtree. Only the column comes from the ancestor; the
        // height is this row's. The loop leaves the root in top, because the root's line also
        // depends on TVS_LINESATROOT.
        for (HTREEITEM a = parent; a != 0; a = GetParentItem(a)) {
            top = a;
            if (GetParentItem(a) == 0) break;
            if (GetNextSiblingItem(a) != 0) {
                const long ax = ContentRect(a).left - O;
                DottedLine(dc, ax, B, ax, T, c);
            }
        }
        if ((style & TVS_LINESATROOT) && GetNextSiblingItem(top) != 0) {
            const long ax = ContentRect(top).left - O;
            DottedLine(dc, ax, B, ax, T, c);
        }
        return;
    }
    if (!(style & TVS_LINESATROOT)) return;
    // A root item has no parent to join, so the upper part depends on a previous sibling as well.
    // A lone root gets just the stub.
    const HTREEITEM prev = GetPrevSiblingItem(item);
    if (button) {
        DottedLine(dc, L, cy, L + (button_width_ + 1) / 2 - O, cy, c);
        if (next != 0) DottedLine(dc, X, B, X, buttonBottom, c);
        if (prev != 0) DottedLine(dc, X, buttonTop, X, T, c);
    } else {
        DottedLine(dc, L, cy, X, cy, c);
        if (prev != 0 && next != 0)
            DottedLine(dc, X, B, X, T, c);
        else if (prev != 0)
            DottedLine(dc, X, cy, X, T, c);
        else if (next != 0)
            DottedLine(dc, X, cy, X, B, c);
    }
}
