#include "UiKit/Tree/CustomTreeCtrl.h"

#include <QApplication>

#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/UiClock.h"
#include "UiKit/MouseLeave.h"

namespace kvcustomtree {
constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kProofQuality = 2;
constexpr BYTE kSwissFamily = 0x20;
}  // namespace kvcustomtree

CCustomTreeCtrl::CCustomTreeCtrl() {
    text_font_.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, kvcustomtree::kAnsiCharset, 0, 0,
                          kvcustomtree::kProofQuality, kvcustomtree::kSwissFamily, "宋体");
    // The application's own interval, never the desktop's setting.
    QApplication::setDoubleClickInterval(kDoubleClickMs);
}

CCustomTreeCtrl::~CCustomTreeCtrl() {
    std::lock_guard<std::mutex> guard(map_lock_);
    records_.clear();
}

BOOL CCustomTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CTreeCtrl::Create(style, rect, parent, id)) return FALSE;
    SetItemHeight(kItemHeight);
    return TRUE;
}

// ---- setup ----

bool CCustomTreeCtrl::LoadImages(UINT bitmap, int count, COLORREF mask, CImageList& list,
                                 int& width, int& height) {
    if (count <= 0) return false;
    CBitmap loaded;
    if (!loaded.LoadBitmap(module_, bitmap)) return false;
    const CSize size = loaded.GetBitmapDimension();
    if (size.cx / count <= 0 || size.cy <= 0) return false;
    list.DeleteImageList();
    list.Create(static_cast<int>(size.cx / count), static_cast<int>(size.cy),
                ILC_COLOR24 | ILC_MASK, 0, 2);
    list.Add(&loaded, mask);
    width = static_cast<int>(size.cx / count);
    height = static_cast<int>(size.cy);
    return true;
}

void CCustomTreeCtrl::SetItemImages(UINT bitmap, int count, COLORREF mask) {
    if (LoadImages(bitmap, count, mask, item_images_, icon_width_, icon_height_))
        SetImageList(&item_images_, TVSIL_NORMAL);
}

void CCustomTreeCtrl::SetCheckImages(UINT bitmap, int count, COLORREF mask) {
    if (LoadImages(bitmap, count, mask, check_images_, check_width_, check_height_))
        SetImageList(&check_images_, TVSIL_STATE);
}

void CCustomTreeCtrl::SetButtonImages(UINT bitmap, int count, COLORREF mask) {
    LoadImages(bitmap, count, mask, button_images_, button_width_, button_height_);
}

void CCustomTreeCtrl::SetCheckImageIndexes(int unchecked, int checked, int uncheckedHot,
                                           int checkedHot) {
    check_indexes_[0] = unchecked;
    check_indexes_[1] = checked;
    check_indexes_[2] = uncheckedHot;
    check_indexes_[3] = checkedHot;
}

void CCustomTreeCtrl::SetButtonImageIndexes(int collapsed, int expanded) {
    button_indexes_[0] = collapsed;
    button_indexes_[1] = expanded;
}

void CCustomTreeCtrl::SetTextColors(COLORREF normal, COLORREF hot) {
    text_colour_ = normal;
    hot_text_colour_ = hot;
}

void CCustomTreeCtrl::SetBkColor(COLORREF colour) { bk_colour_ = colour; }

void CCustomTreeCtrl::SetSelectColors(COLORREF colour, COLORREF fallback) {
    select_colour_ = colour;
    select_fallback_colour_ = fallback;
}

void CCustomTreeCtrl::SetLineColor(COLORREF colour) { line_colour_ = colour; }

// ---- items and records ----

HTREEITEM CCustomTreeCtrl::InsertItemEx(HTREEITEM parent, const char* text, int image,
                                        int selectedImage, int rowImage, int rowSelectedImage,
                                        HTREEITEM insertAfter) {
    // The tree first, without the map's lock: a loader holds nothing the GUI thread wants.
    const HTREEITEM item = InsertItem(text, image, selectedImage, parent, insertAfter);
    auto record = std::make_unique<CustomTreeItem>();
    record->item = item;
    record->rowImage = rowImage;
    record->rowSelectedImage = rowSelectedImage;
    record->image = image;
    record->selectedImage = selectedImage;
    std::lock_guard<std::mutex> guard(map_lock_);
    records_[item] = std::move(record);
    return item;
}

CustomTreeItem* CCustomTreeCtrl::GetItemRecord(HTREEITEM item) const {
    if (item == 0) return nullptr;
    std::lock_guard<std::mutex> guard(map_lock_);
    const auto it = records_.find(item);
    return it == records_.end() ? nullptr : it->second.get();
}

BOOL CCustomTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    CustomTreeItem* record = GetItemRecord(item);
    if (record == nullptr) return FALSE;
    record->image = image;
    record->selectedImage = selectedImage;
    CTreeCtrl::SetItemImage(item, image, selectedImage);
    RedrawItem(item);
    return TRUE;
}

void CCustomTreeCtrl::ExpandItem(HTREEITEM item) {
    // Cleared so that the owner hears of every expansion, not only the first.
    SetItemState(item, 0, TVIS_EXPANDEDONCE);
    Expand(item, TVE_EXPAND);
}

void CCustomTreeCtrl::CollapseItem(HTREEITEM item) {
    Invalidate(TRUE);
    Expand(item, TVE_COLLAPSE);
}

BOOL CCustomTreeCtrl::RedrawItem(HTREEITEM item) {
    CRect rect;
    if (!GetItemRect(item, &rect, FALSE)) return FALSE;
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

BOOL CCustomTreeCtrl::IsItemVisible(HTREEITEM item) const {
    CRect text;
    if (!GetItemRect(item, &text, TRUE)) return FALSE;
    CRect client;
    GetClientRect(&client);
    return text.bottom > client.top && text.top < client.bottom;
}

bool CCustomTreeCtrl::HasCheckBoxes() const { return (GetStyle() & TVS_CHECKBOXES) != 0; }

// ---- check rules ----

void CCustomTreeCtrl::SetChildrenCheck(HTREEITEM item, BOOL check) {
    for (HTREEITEM c = GetChildItem(item); c != 0; c = GetNextSiblingItem(c)) {
        SetCheck(c, check);
        SetChildrenCheck(c, check);
    }
}

void CCustomTreeCtrl::UpdateParentCheck(HTREEITEM item, BOOL check) {
    // A parent is checked exactly when at least one of its children is.
    for (;;) {
        const HTREEITEM parent = GetParentItem(item);
        if (parent == 0) return;
        bool differs = false;
        for (HTREEITEM s = GetNextSiblingItem(item); s != 0 && !differs; s = GetNextSiblingItem(s))
            differs = (GetCheck(s) != 0) != (check != 0);
        for (HTREEITEM s = GetPrevSiblingItem(item); s != 0 && !differs; s = GetPrevSiblingItem(s))
            differs = (GetCheck(s) != 0) != (check != 0);
        if (differs) {
            for (HTREEITEM a = parent; a != 0; a = GetParentItem(a)) SetCheck(a, TRUE);
            return;
        }
        SetCheck(parent, check);
        item = parent;
    }
}

void CCustomTreeCtrl::ToggleCheck(HTREEITEM item, BOOL check) {
    SetCheck(item, check);
    SetChildrenCheck(item, check);
    UpdateParentCheck(item, check);
    Invalidate(TRUE);
}

// ---- messages ----

void CCustomTreeCtrl::RedrawAll() {
    CRect client;
    GetClientRect(&client);
    InvalidateRect(&client, FALSE);
    UpdateWindow();
}

LRESULT CCustomTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HSCROLL:
        case WM_SIZE: {
            SendMessage(WM_SETREDRAW, FALSE);
            const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
            SendMessage(WM_SETREDRAW, TRUE);
            RedrawAll();
            return result;
        }
        case WM_VSCROLL:
            SetFocus();
            return CTreeCtrl::WindowProc(message, wParam, lParam);
        case WM_CHAR:
            if (wParam == VK_SPACE && HasCheckBoxes()) return 0;
            return CTreeCtrl::WindowProc(message, wParam, lParam);
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header != nullptr &&
                (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) &&
                header->idFrom <= 0xFFFF) {
                LRESULT result = 0;
                OnToolTipNeedText(static_cast<UINT>(header->idFrom), header, &result);
                return result;
            }
            return CTreeCtrl::WindowProc(message, wParam, lParam);
        }
        default:
            return CTreeCtrl::WindowProc(message, wParam, lParam);
    }
}

BOOL CCustomTreeCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomTreeCtrl::OnSize(UINT type, int cx, int cy) { CTreeCtrl::OnSize(type, cx, cy); }

BOOL CCustomTreeCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
    SendMessage(WM_SETREDRAW, FALSE);
    const BOOL result = CTreeCtrl::OnMouseWheel(flags, delta, point);
    SendMessage(WM_SETREDRAW, TRUE);
    RedrawAll();
    return result;
}

void CCustomTreeCtrl::OnMouseLeave() {
    mouse_leave_wanted_ = true;
    if (hot_item_ != 0) RedrawItem(hot_item_);
    hot_item_ = 0;
}

void CCustomTreeCtrl::OnLButtonDown(UINT flags, CPoint point) {
    press_tick_ = GetUiTickCount();
    pressed_item_ = 0;
    drag_origin_set_ = false;
    SetFocus();
    HTREEITEM item = 0;
    bool handled = false;
    if (HitTestButton(static_cast<int>(point.x), static_cast<int>(point.y), &item)) {
        if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)
            CollapseItem(item);
        else
            ExpandItem(item);
        handled = true;
    } else if (HitTestCheckBox(static_cast<int>(point.x), static_cast<int>(point.y), &item)) {
        ToggleCheck(item, !GetCheck(item));
        handled = true;
    } else if ((item = HitTest(point)) != 0) {
        SelectItem(item);
        pressed_item_ = item;
        handled = true;
    }
    // The tree's own press runs once; what this press did to an item is not done again.
    if (handled)
        PressWithoutItemActions(flags, point);
    else
        CTreeCtrl::OnLButtonDown(flags, point);
}

void CCustomTreeCtrl::OnLButtonUp(UINT flags, CPoint point) {
    EndDrag(static_cast<int>(point.x), static_cast<int>(point.y));
    CTreeCtrl::OnLButtonUp(flags, point);
}

void CCustomTreeCtrl::NotifyParent(UINT code) {
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    NMHDR header;
    header.hwndFrom = GetSafeHwnd();
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = code;
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                        reinterpret_cast<LPARAM>(&header));
}

void CCustomTreeCtrl::OnLButtonDblClk(UINT, CPoint point) {
    const HTREEITEM item = HitTest(point);
    if (item == 0) return;
    if (HasChildren(item)) {
        if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)
            CollapseItem(item);
        else
            ExpandItem(item);
        return;
    }
    NotifyParent(NM_DBLCLK);
}

void CCustomTreeCtrl::OnRButtonDown(UINT, CPoint point) {
    EndDrag(static_cast<int>(point.x), static_cast<int>(point.y));
    pressed_item_ = 0;
    const HTREEITEM item = HitTest(point);
    if (item == 0) return;
    SelectItem(item);
    pressed_item_ = item;
    NotifyParent(NM_RCLICK);
}

void CCustomTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SPACE && HasCheckBoxes()) {
        const HTREEITEM selected = GetSelectedItem();
        if (selected != 0) {
            ToggleCheck(selected, !GetCheck(selected));
            return;
        }
    }
    CTreeCtrl::OnKeyDown(key, repeat, flags);
}

void CCustomTreeCtrl::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (key == VK_SPACE && HasCheckBoxes()) return;
    CTreeCtrl::OnKeyUp(key, repeat, flags);
}

BOOL CCustomTreeCtrl::OnNotifyReflect(UINT code, NMHDR*, LRESULT* result) {
    switch (code) {
        case NM_CLICK: {
            POINT cursor;
            GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            UINT where = 0;
            HitTest(CPoint(cursor), &where);
            *result = 1;
            return (where & (TVHT_ONITEMBUTTON | TVHT_ONITEMSTATEICON)) != 0;
        }
        case TVN_ITEMEXPANDING:
            SendMessage(WM_SETREDRAW, FALSE);
            *result = 0;
            return FALSE;
        case TVN_ITEMEXPANDED:
            Invalidate(TRUE);
            SendMessage(WM_SETREDRAW, TRUE);
            *result = 0;
            return FALSE;
        default:
            return FALSE;
    }
}

// ---- hover and drag ----

void CCustomTreeCtrl::OnMouseMove(UINT flags, CPoint point) {
    CTreeCtrl::OnMouseMove(flags, point);
    if (mouse_leave_wanted_ && TrackMouseLeave(*this)) mouse_leave_wanted_ = false;
    UpdateCheckHover(static_cast<int>(point.x), static_cast<int>(point.y));
    const HTREEITEM item = HitTest(point);
    if (item != hot_item_) {
        if (hot_item_ != 0) RedrawItem(hot_item_);
        if (item != 0) RedrawItem(item);
        hot_item_ = item;
    }
    if (dragging_) {
        CPoint screen = point;
        ClientToScreen(&screen);
        CImageList::DragMove(screen);
        if (drag_listener_ != nullptr)
            drag_listener_->OnDragMove(static_cast<int>(point.x), static_cast<int>(point.y));
        return;
    }
    // The system's detection starts where the held button first moves and reports the drag
    // from there, on the pressed item: a drag that heads down off the item's row still carries
    // it.
    if (!drag_origin_set_) {
        drag_origin_ = point;
        drag_origin_set_ = true;
    }
    if (DragDetect(point)) BeginDrag(static_cast<int>(drag_origin_.x), static_cast<int>(drag_origin_.y));
}

void CCustomTreeCtrl::BeginDrag(int x, int y) {
    if (static_cast<DWORD>(GetUiTickCount() - press_tick_) < kDragDelayMs) return;
    if (pressed_item_ == 0 || HitTest(CPoint(x, y)) != pressed_item_ || drag_image_) return;
    drag_image_.reset(CreateDragImage(pressed_item_));
    if (!drag_image_) return;
    dragging_ = true;
    drag_image_->BeginDrag(0, CPoint(8, 8));
    CPoint screen(x, y);
    ClientToScreen(&screen);
    CImageList::DragEnter(nullptr, screen);
    SetCapture();
    if (drag_listener_ != nullptr) drag_listener_->OnDragBegin();
}

void CCustomTreeCtrl::EndDrag(int x, int y) {
    if (!dragging_ || !drag_image_) return;
    dragging_ = false;
    CImageList::DragLeave(this);
    CImageList::DragLeave(GetParent());
    CImageList::EndDrag();
    ReleaseCapture();
    drag_image_.reset();
    if (drag_listener_ != nullptr) {
        CPoint screen(x, y);
        ClientToScreen(&screen);
        drag_listener_->OnDrop(static_cast<int>(screen.x), static_cast<int>(screen.y),
                               pressed_item_);
    }
}

void CCustomTreeCtrl::UpdateCheckHover(int x, int y) {
    HTREEITEM item = 0;
    HitTestCheckBox(x, y, &item);
    if (item == check_hover_item_) return;
    if (check_hover_item_ != 0) RedrawItem(check_hover_item_);
    if (item != 0) RedrawItem(item);
    check_hover_item_ = item;
}

BOOL CCustomTreeCtrl::HasChildren(HTREEITEM item) const {
    if (ItemHasChildren(item)) return TRUE;
    const CustomTreeItem* record = GetItemRecord(item);
    return record != nullptr && record->hasChildren ? TRUE : FALSE;
}
