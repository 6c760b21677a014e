/*
 * Lays out, paints and hit-tests a report list whose geometry comes from header_height_,
 * row_height_, top_ and the column widths. Relayout sets the two heights, painting and hit testing
 * use them to turn rows into pixels and back, and scrolling only changes top_. GetItemCount,
 * GetItemText and StateOf choose between rows_ and the owner's count, handler and owner_states_,
 * so the drawing code is the same in both modes. The header keeps no columns of its own and asks
 * the list for them. Edits invalidate the window and leave the drawing to OnPaint, which calls
 * DrawItem for the rows in the dirty area.
 */
#include "Platform/Ui/ListCtrl.h"

#include <QPaintEvent>
#include <algorithm>

#include "Platform/Ui/Dc.h"

int CHeaderCtrl::GetItemCount() const { return list_ != nullptr ? list_->GetColumnCount() : 0; }

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
    if (list_ == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
    CRect client;
    GetClientRect(&client);
    long left = 0;
    // Items sit side by side from x 0: with widths 50 and 70, item 1 spans 50 to 120, right edge
    // excluded.
    for (int i = 0; i < index; ++i) left += list_->GetColumnWidth(i);
    *rect = CRect(left, 0, left + list_->GetColumnWidth(index), client.bottom);
    return TRUE;
}

int CHeaderCtrl::GetItemImage(int index) const {
    if (index < 0 || index >= static_cast<int>(item_images_.size())) return -1;
    return item_images_[index];
}

void CHeaderCtrl::SetItemImage(int index, int image) {
    if (index < 0) return;
    // Slots skipped over are filled with -1, no image: setting index 3 on an empty header leaves 0
    // to 2 at -1. The vector is independent of the list's column count.
    if (index >= static_cast<int>(item_images_.size())) item_images_.resize(index + 1, -1);
    item_images_[index] = image;
}

void CHeaderCtrl::OnLButtonUp(UINT, CPoint point) {
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        if (GetItemRect(i, &r) && r.PtInRect(point)) {
            OnItemClick(i);
            return;
        }
    }
}

void CHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The mode is fixed here, and GetItemCount and StateOf pick their storage by it from now on.
    owner_data_ = (style & LVS_OWNERDATA) != 0;
    if (!CreateEx(0, nullptr, "", style | WS_CHILD, rect, parent, id)) return FALSE;
    // Its paint covers the whole client area, so nothing beneath is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Relayout();
    return TRUE;
}

void CListCtrl::AttachHeader(CHeaderCtrl* header) {
    header_ = header;
    if (header_ == nullptr) return;
    // The header finds its columns through list_; while it is null, GetItemCount gives 0 and no
    // item can be clicked.
    header_->list_ = this;
    if (header_->GetSafeHwnd() == 0) {
        header_->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, 0);
    }
    Relayout();
}

void CListCtrl::Relayout() {
    if (GetSafeHwnd() == 0) return;
    header_height_ = header_ != nullptr ? header_->Layout(CHeaderCtrl::kSystemHeight)
                                        : CHeaderCtrl::kSystemHeight;
    CRect client;
    GetClientRect(&client);
    if (header_ != nullptr && header_->GetSafeHwnd() != 0) {
        header_->MoveWindow(0, 0, client.Width(), header_height_);
    }
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_LISTVIEW;
    m.CtlID = GetDlgCtrlID();
    // The current height goes in as the default, so a MeasureItem that does nothing keeps it.
    m.itemHeight = static_cast<UINT>(row_height_);
    MeasureItem(&m);
    // At least 1, because HitTest, GetCountPerPage and OnPaint divide by the row height.
    row_height_ = std::max(1, static_cast<int>(m.itemHeight));
    Invalidate(FALSE);
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int) {
    if (column < 0) return -1;
    column = std::min(column, GetColumnCount());
    columns_.insert(columns_.begin() + column,
                    Column{format, width, heading != nullptr ? heading : ""});
    for (Row& row : rows_) {
        // Texts at or past the new column move right with their columns. A shorter row needs no
        // entry, since GetItemText reads a missing text as empty.
        if (static_cast<int>(row.texts.size()) > column)
            row.texts.insert(row.texts.begin() + column, "");
    }
    if (header_ != nullptr) header_->Invalidate(FALSE);
    Invalidate(FALSE);
    return column;
}

int CListCtrl::GetColumnWidth(int column) const {
    if (column < 0 || column >= GetColumnCount()) return 0;
    return columns_[column].width;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount()) return FALSE;
    columns_[column].width = std::max(0, width);
    if (header_ != nullptr) header_->Invalidate(FALSE);
    Invalidate(FALSE);
    return TRUE;
}

BOOL CListCtrl::SetItemCount(int count) { return SetItemCountEx(count, 0); }

BOOL CListCtrl::SetItemCountEx(int count, DWORD flags) {
    if (!owner_data_ || count < 0) return FALSE;
    const int old = owner_count_;
    const int oldTop = top_;
    const int last = top_ + GetCountPerPage();  // the last row in view, part shown or not
    // Rows in view that were marked lose the mark with the count.
    for (int item = top_; item <= std::min(last, old - 1); ++item)
        if (owner_states_[static_cast<size_t>(item)] != 0) RedrawItems(item, item);
    // From here the old states are gone, so the redraw of marked rows has to come first.
    owner_count_ = count;
    owner_states_.assign(static_cast<size_t>(count), 0);
    mark_ = -1;
    // LVSICF_NOSCROLL keeps top_ only while that row exists: top_ 8 with a new count of 5 goes
    // back to 0, and the changed top forces a full repaint.
    top_ = (flags & LVSICF_NOSCROLL) && top_ < count ? top_ : 0;
    if (!(flags & LVSICF_NOINVALIDATEALL) || top_ != oldTop) {
        Invalidate(FALSE);
    } else if (count != old) {
        // Covers just the rows that came or went: going from 10 to 12 rows, or from 12 to 10,
        // redraws rows 10 and 11.
        RedrawItems(std::min(count, old), std::max(count, old) - 1);
    }
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int first, int last) {
    if (GetSafeHwnd() == 0 || first > last) return FALSE;
    first = std::max(first, top_);
    // Clipping includes the row after the last whole one, which may be partly visible. With header
    // 20, row height 16 and top_ 5, row 7 covers y 52 to 68.
    last = std::min(last, top_ + GetCountPerPage());
    if (first > last) return TRUE;
    CRect client;
    GetClientRect(&client);
    const CRect rows(0, header_height_ + (first - top_) * row_height_, client.right,
                     header_height_ + (last + 1 - top_) * row_height_);
    InvalidateRect(&rows, FALSE);
    return TRUE;
}

void CListCtrl::SetDispInfoHandler(std::function<void(LVDISPINFO&)> handler) {
    disp_info_ = std::move(handler);
    Invalidate(FALSE);
}

LVDISPINFO CListCtrl::AskOwner(int item, int subItem) const {
    LVDISPINFO info;
    info.item = item;
    info.subItem = subItem;
    if (disp_info_) disp_info_(info);
    return info;
}

int CListCtrl::InsertItem(int index, const char* text) {
    if (owner_data_) return -1;
    index = std::max(0, std::min(index, GetItemCount()));
    Row row;
    // At least one text, so texts[0] exists even before the first column is inserted.
    row.texts.assign(std::max(1, GetColumnCount()), "");
    row.texts[0] = text != nullptr ? text : "";
    rows_.insert(rows_.begin() + index, std::move(row));
    Invalidate(FALSE);
    return index;
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
    if (owner_data_ || item < 0 || item >= GetItemCount() || subItem < 0) return FALSE;
    auto& texts = rows_[item].texts;
    if (subItem >= static_cast<int>(texts.size())) texts.resize(subItem + 1);
    texts[subItem] = text != nullptr ? text : "";
    Invalidate(FALSE);
    return TRUE;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0) return std::string();
    if (owner_data_) return AskOwner(item, subItem).text;
    const auto& texts = rows_[item].texts;
    return subItem < static_cast<int>(texts.size()) ? texts[subItem] : std::string();
}

BOOL CListCtrl::SetItemImage(int item, int subItem, int image) {
    if (owner_data_ || item < 0 || item >= GetItemCount() || subItem < 0) return FALSE;
    auto& images = rows_[item].images;
    if (subItem >= static_cast<int>(images.size())) images.resize(subItem + 1, 0);
    images[subItem] = image;
    Invalidate(FALSE);
    return TRUE;
}

int CListCtrl::GetItemImage(int item, int subItem) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0) return 0;
    if (owner_data_) return AskOwner(item, subItem).image;
    const auto& images = rows_[item].images;
    return subItem < static_cast<int>(images.size()) ? images[subItem] : 0;
}

BOOL CListCtrl::DeleteItem(int item) {
    if (owner_data_ || item < 0 || item >= GetItemCount()) return FALSE;
    rows_.erase(rows_.begin() + item);
    if (mark_ >= GetItemCount()) mark_ = -1;
    // Keeps top_ on an existing row: with 10 rows and top_ 9, deleting one gives 8. An emptied
    // list gives 0, as the outer max undoes the -1.
    top_ = std::max(0, std::min(top_, GetItemCount() - 1));
    Invalidate(FALSE);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    if (owner_data_) return SetItemCount(0);
    rows_.clear();
    mark_ = -1;
    top_ = 0;
    Invalidate(FALSE);
    return TRUE;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    if (item == -1) {
        // Bits outside mask are kept, and with state 0 the masked bits are cleared, which is how
        // OnLButtonDown deselects all rows.
        for (int i = 0; i < GetItemCount(); ++i) StateOf(i) = (StateOf(i) & ~mask) | (state & mask);
        Invalidate(FALSE);
        return TRUE;
    }
    if (item < 0 || item >= GetItemCount()) return FALSE;
    // One row holds the focus at a time.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        for (int i = 0; i < GetItemCount(); ++i) StateOf(i) &= ~LVIS_FOCUSED;
    }
    StateOf(item) = (StateOf(item) & ~mask) | (state & mask);
    Invalidate(FALSE);
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    if (item < 0 || item >= GetItemCount()) return 0;
    return StateOf(item) & mask;
}

int CListCtrl::SetSelectionMark(int item) {
    const int old = mark_;
    mark_ = item;
    return old;
}

BOOL CListCtrl::SetBkColor(COLORREF colour) {
    bk_colour_ = colour;
    Invalidate(FALSE);
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    const DWORD old = ex_style_;
    ex_style_ = style;
    if (old != style) Invalidate(FALSE);
    return old;
}

int CListCtrl::GetCountPerPage() const {
    CRect client;
    GetClientRect(&client);
    // Whole rows only: client height 200, header 20 and row height 16 give 180 / 16 = 11. A client
    // shorter than the header gives 0.
    return std::max(0, static_cast<int>(client.Height() - header_height_) / row_height_);
}

BOOL CListCtrl::EnsureVisible(int item) {
    if (item < 0 || item >= GetItemCount()) return FALSE;
    const int page = std::max(1, GetCountPerPage());
    if (item < top_) top_ = item;
    // Scrolls just far enough: item 30 with a page of 10 makes top_ 21, so rows 21 to 30 show.
    // page is at least 1, which keeps top_ from passing the item.
    if (item >= top_ + page) top_ = item - page + 1;
    Invalidate(FALSE);
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int, CRect& rect) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0 || subItem >= GetColumnCount()) {
        return FALSE;
    }
    long left = 0;
    for (int i = 0; i < subItem; ++i) left += columns_[i].width;
    // Not clipped to the view: rows above top_ get a top less than header_height_. The area
    // argument is ignored, so LVIR_LABEL gives the whole cell.
    const long top = header_height_ + (item - top_) * row_height_;
    rect = CRect(left, top, left + columns_[subItem].width, top + row_height_);
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, int) const {
    if (item < 0 || item >= GetItemCount()) return FALSE;
    long width = 0;
    for (const Column& c : columns_) width += c.width;
    const long top = header_height_ + (item - top_) * row_height_;
    *rect = CRect(0, top, width, top + row_height_);
    return TRUE;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
    info->iItem = -1;
    info->iSubItem = -1;
    info->flags = LVHT_NOWHERE;
    const int item = HitTest(CPoint(info->pt.x, info->pt.y));
    if (item < 0) return -1;
    long left = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (info->pt.x >= left && info->pt.x < left + columns_[i].width) {
            info->iSubItem = i;
            break;
        }
        left += columns_[i].width;
    }
    info->iItem = item;
    info->flags = LVHT_ONITEM;
    return item;
}

int CListCtrl::HitTest(CPoint point) const {
    if (point.y < header_height_) return -1;
    // With header 20, row height 16 and top_ 5, y 60 gives 5 + 40 / 16 = 7. The check below
    // rejects the space right of the columns and under the last row.
    const int item = top_ + static_cast<int>(point.y - header_height_) / row_height_;
    long width = 0;
    for (const Column& c : columns_) width += c.width;
    if (item >= GetItemCount() || point.x < 0 || point.x >= width) return -1;
    return item;
}

void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* dc = d->hDC;
    const int item = static_cast<int>(d->itemID);
    CRect row(d->rcItem);
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&row, selected ? GetSysColor(COLOR_HIGHLIGHT) : bk_colour_);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    for (int i = 0; i < GetColumnCount(); ++i) {
        CRect cell;
        if (!GetSubItemRect(item, i, LVIR_LABEL, cell)) continue;
        cell.left += 4;
        dc->DrawText(GetItemText(item, i), &cell, DT_SINGLELINE | DT_VCENTER);
    }
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Sending this message makes the list ask the row height again even when its size has not
    // changed; the base class does not see it.
    if (message == WM_WINDOWPOSCHANGED) {
        Relayout();
        return 0;
    }
    return CWndT<QWidget>::WindowProc(message, wParam, lParam);
}

bool CListCtrl::event(QEvent* event) {
    if (event->type() != QEvent::Paint) return CWndT<QWidget>::event(event);
    // Kept for OnPaint, which runs inside the base call and takes no event argument. It is reset
    // afterwards, so a null rectangle means the whole client area.
    paint_rect_ = static_cast<QPaintEvent*>(event)->rect();
    const bool handled = CWndT<QWidget>::event(event);
    paint_rect_ = QRect();
    return handled;
}

void CListCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect& client = paint_client_;
    GetClientRect(&client);
    // QRect's right and bottom are the last pixels inside, CRect's are one past them, hence the +
    // 1.
    CRect dirty = client;
    if (!paint_rect_.isNull())
        dirty = CRect(paint_rect_.left(), paint_rect_.top(), paint_rect_.right() + 1,
                      paint_rect_.bottom() + 1);
    dc.FillSolidRect(&dirty, bk_colour_);
    // Only the rows in view that the paint reaches are painted.
    const auto rowAt = [this](long y) {
        return top_ + static_cast<int>(std::max(0L, y - header_height_) / row_height_);
    };
    // The rows run from first up to but not including last. With 10 rows, top_ 0, header 20 and
    // row height 16, a dirty area from y 40 to 60 gives rows 1 and 2: (40 - 20) / 16 = 1, and (59
    // - 20) / 16 = 2, plus 1.
    const int first = rowAt(dirty.top);
    const int last =
        std::min({GetItemCount(), rowAt(client.bottom - 1) + 1, rowAt(dirty.bottom - 1) + 1});
    for (int item = first; item < last; ++item) {
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_LISTVIEW;
        d.CtlID = GetDlgCtrlID();
        d.itemID = static_cast<UINT>(item);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = 0;
        if (StateOf(item) & LVIS_SELECTED) d.itemState |= ODS_SELECTED;
        if (StateOf(item) & LVIS_FOCUSED) d.itemState |= ODS_FOCUS;
        d.hwndItem = GetSafeHwnd();
        d.hDC = &dc;
        GetItemRect(item, &d.rcItem, LVIR_BOUNDS);
        DrawItem(&d);
    }
    // Last, or the row backgrounds would cover the lines.
    if (ex_style_ & LVS_EX_GRIDLINES) DrawGridLines(dc, dirty);
}

void CListCtrl::DrawGridLines(CDC& dc, const CRect& dirty) const {
    // As the system's list view draws them: the bottom and right edge of every cell, rows of
    // the row height on down to the bottom of the view, whether rows stand there or not.
    const COLORREF colour = GetSysColor(COLOR_3DFACE);
    const long top = std::max<long>(dirty.top, header_height_);
    if (top >= dirty.bottom) return;
    long width = 0;
    for (const Column& c : columns_) {
        width += c.width;
        if (c.width > 0 && width - 1 >= dirty.left && width - 1 < dirty.right)
            dc.FillSolidRect(static_cast<int>(width - 1), static_cast<int>(top), 1,
                             static_cast<int>(dirty.bottom - top), colour);
    }
    const long right = std::min<long>(dirty.right, width);
    // Starts at the first row's bottom edge, y 35 with header 20 and row height 16, and steps from
    // there, so the lines stay on row edges whatever part is dirty.
    for (long y = header_height_ + row_height_ - 1; y < dirty.bottom && right > dirty.left;
         y += row_height_) {
        if (y >= top)
            dc.FillSolidRect(static_cast<int>(dirty.left), static_cast<int>(y),
                             static_cast<int>(right - dirty.left), 1, colour);
    }
}

BOOL CListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CListCtrl::OnSize(UINT type, int cx, int cy) {
    CWndT<QWidget>::OnSize(type, cx, cy);
    Relayout();
}

void CListCtrl::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    const int item = HitTest(point);
    // A click off the rows also deselects, but leaves the LVIS_FOCUSED row and the mark as they
    // were.
    SetItemState(-1, 0, LVIS_SELECTED);
    if (item < 0) return;
    SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    mark_ = item;
}

void CListCtrl::OnLButtonDblClk(UINT, CPoint point) {
    if (HitTest(point) < 0) return;
    // Lives on this stack frame, so the parent may use it only during SendMessage.
    NMHDR header;
    header.hwndFrom = GetSafeHwnd();
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = NM_DBLCLK;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(&header));
}

BOOL CListCtrl::OnMouseWheel(UINT, short delta, CPoint) {
    const int maxTop = std::max(0, GetItemCount() - GetCountPerPage());
    // Three rows per 120 of delta, positive scrolling up: from top_ 10, a delta of 240 gives 4.
    top_ = std::max(0, std::min(top_ - delta / 120 * 3, maxTop));
    Invalidate(FALSE);
    return TRUE;
}
