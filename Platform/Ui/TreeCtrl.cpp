/*
 * Runs a tree control whose items are nodes found by handle and linked by handle to parent,
 * children and siblings. Other threads may insert: they get a handle at once and the item waits in
 * a locked queue until FlushPending applies it on the GUI thread. Structural changes only mark the
 * flat list of shown rows stale; BuildRows makes it again on demand, and painting, hit testing and
 * scrolling work from its row numbers. Clicks, keys and messages end in ApplyExpand, SelectItem,
 * SetItemState or SetScrollPos, and the first two can be refused by the notified handler or
 * parent.
 */
#include "Platform/Ui/TreeCtrl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/GuiThread.h"
#include "Platform/Ui/ImageList.h"
#include "Platform/Ui/ScrollBar.h"
#include "Platform/Ui/WindowHandle.h"

namespace kvtreectrl {

// Wakes the GUI thread for insertions queued by other threads.
constexpr UINT kWmTreeFlushInserts = WM_APP + 0x3F10;
constexpr int kWheelRows = 3;
// Added to a label's measured width, so it counts in hit testing, in the selection fill and in the
// content width.
constexpr int kTextPadding = 4;
constexpr int kLinePixels = 10;  // a horizontal line step

// One counter serves all trees and is atomic because InsertItem may run on any thread. It starts
// at 1, as 0 means "no item", and a deleted item's handle is not given out again.
std::atomic<long>& NextHandle() {
    static std::atomic<long> next{1};
    return next;
}

}  // namespace kvtreectrl

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, nullptr, "", style, rect, parent, id)) return FALSE;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Other threads post their wake-up to this stored handle instead of asking the window for it.
    hwnd_for_posts_.store(GetSafeHwnd());
    UpdateScrollBars();
    return TRUE;
}

// ---- items ----

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM insertAfter) {
    return InsertItem(text, 0, 0, parent, insertAfter);
}

// On the GUI thread the item goes in at once, and an unknown parent gives 0. On another thread the
// handle comes back before the item exists; if its parent is gone when the queue is applied, the
// item is dropped and the handle finds nothing.
HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM insertAfter) {
    PendingInsert insert{kvtreectrl::NextHandle().fetch_add(1),
                         text != nullptr ? text : "",
                         image,
                         selectedImage,
                         parent,
                         insertAfter};
    if (GuiThread::Instance().IsCurrent()) {
        // Items queued earlier go in first, since one of them may be the parent or the sibling
        // named here.
        FlushPending();
        return InsertNow(insert) ? insert.item : 0;
    }
    // Copied now because the insert is moved into the queue below.
    const HTREEITEM item = insert.item;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        pending_.push_back(std::move(insert));
        has_pending_.store(true, std::memory_order_release);
        // Only the first insertion of a batch posts a message; the rest ride on it until
        // FlushPending clears the flag.
        wake = !wake_posted_;
        wake_posted_ = true;
    }
    if (wake && !::PostMessage(hwnd_for_posts_.load(), kvtreectrl::kWmTreeFlushInserts)) {
        // No window yet: the next call on the GUI thread takes the queue.
        std::lock_guard<std::mutex> guard(pending_lock_);
        // Cleared again so that the next queued insertion tries to post once more.
        wake_posted_ = false;
    }
    return item;
}

void CTreeCtrl::FlushPending() const {
    // Not from within a batch being applied: a newer batch would overtake the rest of it, and
    // a child could arrive before its parent.
    if (flushing_ || !has_pending_.load(std::memory_order_acquire) ||
        !GuiThread::Instance().IsCurrent())
        return;
    // The queue is swapped out under the lock and applied after it is released, so inserting
    // threads do not wait for the tree work.
    std::deque<PendingInsert> batch;
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        batch.swap(pending_);
        // Both flags are reset under the lock that guards the swap. An insertion that comes later
        // then sets them again and posts its own wake-up, and none is left behind unnoticed.
        wake_posted_ = false;
        has_pending_.store(false, std::memory_order_release);
    }
    auto* self = const_cast<CTreeCtrl*>(this);
    flushing_ = true;
    for (const PendingInsert& insert : batch) self->InsertNow(insert);
    flushing_ = false;
}

// Links a new node among its siblings and returns false when the parent is unknown. It runs on the
// GUI thread, straight from InsertItem or from a batch in FlushPending.
bool CTreeCtrl::InsertNow(const PendingInsert& insert) {
    const bool atRoot = insert.parent == TVI_ROOT || insert.parent == 0;
    Node* parent = atRoot ? nullptr : Find(insert.parent);
    if (!atRoot && parent == nullptr) return false;
    Node node;
    node.parent = atRoot ? 0 : insert.parent;
    node.text = insert.text;
    node.image = insert.image;
    node.selectedImage = insert.selectedImage;
    // State image 1 is the unchecked box and 2 the checked one, as GetCheck reads them.
    node.state = INDEXTOSTATEIMAGEMASK(1);
    node.depth = atRoot ? 0 : parent->depth + 1;
    // References to the ends of the right sibling list let root items and children share the code
    // below. They and parent are used after the emplace, so nodes_ must be a container whose
    // elements stay in place when it grows.
    HTREEITEM& first = atRoot ? first_root_ : parent->first;
    HTREEITEM& last = atRoot ? last_root_ : parent->last;
    HTREEITEM prev = 0;
    if (insert.after == TVI_FIRST) {
        prev = 0;
    } else if (insert.after == TVI_LAST || insert.after == 0) {
        prev = last;
    } else {
        // A handle that is unknown or belongs to another parent cannot give a position, so the
        // item goes last.
        const Node* after = Find(insert.after);
        prev = after != nullptr && after->parent == node.parent ? insert.after : last;
    }
    node.prev = prev;
    // With siblings 5 and 7, inserting 9 after 5 gives prev 5 and next 7; the code below then
    // points both neighbours at 9. In an empty list both are 0, and the item becomes first and
    // last.
    node.next = prev != 0 ? Find(prev)->next : first;
    const HTREEITEM item = insert.item;
    nodes_.emplace(item, std::move(node));
    const Node& placed = *Find(item);
    if (placed.prev != 0)
        Find(placed.prev)->next = item;
    else
        first = item;
    if (placed.next != 0)
        Find(placed.next)->prev = item;
    else
        last = item;
    // A child of a collapsed or hidden parent adds no row, so the list stays valid. The expanded
    // bit is tested first because IsShown may have to build the rows.
    if (atRoot || ((parent->state & TVIS_EXPANDED) && IsShown(insert.parent))) RowsChanged();
    return true;
}

// Gives nullptr for 0 as for any unknown handle, which callers use to treat "no item" and "deleted
// item" alike.
const CTreeCtrl::Node* CTreeCtrl::Find(HTREEITEM item) const {
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
}

CTreeCtrl::Node* CTreeCtrl::Find(HTREEITEM item) {
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
}

// Takes an existing item out of its sibling list but leaves its node and children alone. It must
// run before EraseSubtree, which destroys the links read here.
void CTreeCtrl::Unlink(HTREEITEM item) {
    Node* node = Find(item);
    Node* parent = node->parent != 0 ? Find(node->parent) : nullptr;
    HTREEITEM& first = parent != nullptr ? parent->first : first_root_;
    HTREEITEM& last = parent != nullptr ? parent->last : last_root_;
    if (node->prev != 0)
        Find(node->prev)->next = node->next;
    else
        first = node->next;
    if (node->next != 0)
        Find(node->next)->prev = node->prev;
    else
        last = node->prev;
}

void CTreeCtrl::EraseSubtree(HTREEITEM item) {
    // An explicit stack instead of recursion keeps a very deep tree from using up the call stack.
    std::vector<HTREEITEM> stack{item};
    while (!stack.empty()) {
        const HTREEITEM h = stack.back();
        stack.pop_back();
        const Node* node = Find(h);
        if (node == nullptr) continue;
        // The children are collected before the node goes, since its first link is the only way to
        // them.
        for (HTREEITEM c = node->first; c != 0; c = Find(c)->next) stack.push_back(c);
        // Deleting the selected item just clears the caret; no selection notice is sent and no
        // other item is chosen.
        if (caret_ == h) caret_ = 0;
        nodes_.erase(h);
    }
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    // The item may still be waiting in the queue, where Find would not see it.
    FlushPending();
    if (item == TVI_ROOT) return DeleteAllItems();
    if (Find(item) == nullptr) return FALSE;
    Unlink(item);
    EraseSubtree(item);
    RowsChanged();
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    // Insertions queued before this call are applied and then deleted with the rest; otherwise
    // they would turn up in the emptied tree.
    FlushPending();
    nodes_.clear();
    first_root_ = last_root_ = caret_ = 0;
    top_row_ = 0;
    RowsChanged();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    FlushPending();
    return static_cast<UINT>(nodes_.size());
}

// ---- navigation ----

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    FlushPending();
    // These codes need no item, so they are answered before the lookup and work with a handle of
    // 0.
    switch (code) {
        case TVGN_ROOT:
            return first_root_;
        case TVGN_CARET:
            return caret_;
        case TVGN_FIRSTVISIBLE:
            BuildRows();
            return top_row_ < static_cast<int>(rows_.size()) ? rows_[top_row_] : 0;
        // The last row of the expanded tree, which may lie far below the window's bottom edge.
        case TVGN_LASTVISIBLE:
            BuildRows();
            return rows_.empty() ? 0 : rows_.back();
        default:
            break;
    }
    const Node* node = Find(item);
    if (node == nullptr) return 0;
    switch (code) {
        case TVGN_NEXT:
            return node->next;
        case TVGN_PREVIOUS:
            return node->prev;
        case TVGN_PARENT:
            return node->parent;
        case TVGN_CHILD:
            return node->first;
        case TVGN_NEXTVISIBLE:
            return NextShown(*node);
        // The row above is the parent for a first child. Otherwise it is the previous sibling or,
        // if that is expanded, its last child, followed down for as long as the last child is
        // expanded too.
        case TVGN_PREVIOUSVISIBLE: {
            if (node->prev == 0) return node->parent;
            HTREEITEM h = node->prev;
            for (const Node* n = Find(h); (n->state & TVIS_EXPANDED) && n->last != 0; n = Find(h))
                h = n->last;
            return h;
        }
        default:
            return 0;
    }
}

// Gives the next row in top-down order, or 0 after the last one. It expects a node that is itself
// shown, because it does not check whether the ancestors are expanded.
HTREEITEM CTreeCtrl::NextShown(const Node& node) const {
    // Down into an expanded item, else to the next sibling of the nearest ancestor that has
    // one: each link is walked at most twice over a whole pass.
    if ((node.state & TVIS_EXPANDED) && node.first != 0) return node.first;
    for (const Node* n = &node; n != nullptr; n = n->parent != 0 ? Find(n->parent) : nullptr) {
        if (n->next != 0) return n->next;
    }
    return 0;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    const Node* node = Find(item);
    return node != nullptr && node->first != 0;
}

// Nothing is rebuilt here; the next BuildRows does it. While redraw is off no repaint is asked
// for, but the scroll bars are still scheduled.
void CTreeCtrl::RowsChanged() {
    rows_valid_ = false;
    if (redraw_ && GetSafeHwnd() != 0) update();
    ScheduleScrollBars();
}

void CTreeCtrl::ScheduleScrollBars() {
    if (bars_scheduled_ || GetSafeHwnd() == 0) return;
    bars_scheduled_ = true;
    // Once for a burst of insertions: the widths of all shown rows are measured.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so a change made during the update can schedule another
            // one. Qt drops the queued call if the tree is destroyed first.
            bars_scheduled_ = false;
            UpdateScrollBars();
        },
        Qt::QueuedConnection);
}

int CTreeCtrl::ContentWidth() const {
    // The rows are measured as they stand: nothing in the walk applies insertions queued
    // meanwhile, which would rebuild the rows under it.
    BuildRows();
    long width = 0;
    // RowRect gives positions already shifted by the sideways scroll, so it is added back: a label
    // ending at 150 with the view scrolled by 40 ends at 190 in the content.
    for (HTREEITEM h : rows_)
        width = std::max(width, RowRect(*Find(h), true).right + left_px_);
    return static_cast<int>(width);
}

void CTreeCtrl::UpdateScrollBars() {
    // A bar that comes or goes sends WM_SIZE, which would place the bars again from within.
    if (GetSafeHwnd() == 0 || placing_bars_) return;
    placing_bars_ = true;
    BuildRows();
    const int rows = static_cast<int>(rows_.size());
    // SetScrollPos and GetScrollInfo use this stored width, so between updates they work with the
    // last one measured.
    content_width_ = ContentWidth();
    // The tree's bars are the window's own (rows vertically, pixels sideways). Each bar's page
    // is what the other leaves of the client area, so the two are set twice.
    for (int pass = 0; pass < 2; ++pass) {
        SCROLLINFO vertical;
        vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        vertical.nMin = 0;
        // The maximum is inclusive: 20 rows give the range 0 to 19.
        vertical.nMax = item_height_ > 0 ? std::max(0, rows - 1) : 0;
        vertical.nPage = static_cast<UINT>(std::max(0, PageRows()));
        vertical.nPos = top_row_;
        CWnd::SetScrollInfo(SB_VERT, &vertical, FALSE);
        CRect client;
        GetClientRect(&client);
        SCROLLINFO horizontal;
        horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        horizontal.nMin = 0;
        horizontal.nMax = std::max(0, content_width_ - 1);
        horizontal.nPage = static_cast<UINT>(client.right);
        horizontal.nPos = left_px_;
        CWnd::SetScrollInfo(SB_HORZ, &horizontal, FALSE);
    }
    placing_bars_ = false;
    // The page may have grown or the content shrunk, so both positions are brought back into
    // range. SetScrollPos then writes the corrected values to the bars.
    ClampScroll();
    SetScrollPos(SB_HORZ, left_px_);
}

QScrollBar* CTreeCtrl::VerticalBar() const { return kvui::detail::FindScrollBar(this, SB_VERT); }

QScrollBar* CTreeCtrl::HorizontalBar() const {
    return kvui::detail::FindScrollBar(this, SB_HORZ);
}

void CTreeCtrl::BuildRows() const {
    // Queued insertions go in first, so that the rows built stay valid through a walk.
    FlushPending();
    if (rows_valid_) return;
    // Nodes that the walk below does not reach keep -1, which IsShown reads as hidden.
    for (auto& entry : const_cast<CTreeCtrl*>(this)->nodes_) entry.second.row = -1;
    rows_.clear();
    HTREEITEM h = first_root_;
    while (h != 0) {
        auto* node = const_cast<Node*>(Find(h));
        node->row = static_cast<int>(rows_.size());
        rows_.push_back(h);
        h = NextShown(*node);
    }
    // Must be set before ClampScroll, which uses the number of rows only while the list is valid.
    rows_valid_ = true;
    const_cast<CTreeCtrl*>(this)->ClampScroll();
}

// Shown means that all ancestors are expanded; the row may still be scrolled out of the window.
bool CTreeCtrl::IsShown(HTREEITEM item) const {
    BuildRows();
    const Node* node = Find(item);
    return node != nullptr && node->row >= 0;
}

// ---- item fields ----

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
    FlushPending();
    const Node* node = Find(item);
    return node != nullptr ? node->text : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
    Node* node = Find(item);
    if (node == nullptr) return FALSE;
    node->text = text != nullptr ? text : "";
    // A new text moves no row, so the list stays valid; only the content width may change.
    ScheduleScrollBars();
    update();
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    FlushPending();
    const Node* node = Find(item);
    return node != nullptr ? node->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    FlushPending();
    Node* node = Find(item);
    if (node == nullptr) return FALSE;
    node->data = data;
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    const Node* node = Find(item);
    if (node == nullptr) return FALSE;
    image = node->image;
    selectedImage = node->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    FlushPending();
    Node* node = Find(item);
    if (node == nullptr) return FALSE;
    node->image = image;
    node->selectedImage = selectedImage;
    update();
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    FlushPending();
    const Node* node = Find(item);
    return node != nullptr ? node->state & mask : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    FlushPending();
    Node* node = Find(item);
    if (node == nullptr) return FALSE;
    const UINT before = node->state;
    // Only bits in the mask change: state 0x1020 with new bits 0x2000 and mask 0xF000 becomes
    // 0x2020.
    node->state = (node->state & ~mask) | (state & mask);
    // The XOR finds bits that really changed, so setting the expanded bit again does not rebuild
    // the rows.
    if ((before ^ node->state) & TVIS_EXPANDED) RowsChanged();
    // This moves the caret without any selection notice, unlike SelectItem.
    if ((mask & TVIS_SELECTED) && (state & TVIS_SELECTED)) caret_ = item;
    update();
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
    // Bits 12 to 15 hold the state image index: 0x2020 masked is 0x2000, and shifted it is 2, so
    // checked. An unknown item has state 0 and counts as unchecked.
    return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
}

// ---- expansion and selection ----

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    FlushPending();
    const Node* node = Find(item);
    if (node == nullptr) return FALSE;
    // Calls from code notify only until the item has been expanded once; clicks and keys go to
    // ApplyExpand directly and notify each time.
    return ApplyExpand(item, code, (node->state & TVIS_EXPANDEDONCE) == 0) ? TRUE : FALSE;
}

bool CTreeCtrl::ApplyExpand(HTREEITEM item, UINT code, bool notify) {
    Node* node = Find(item);
    if (node == nullptr) return false;
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    const bool expand = code == TVE_TOGGLE ? !expanded : code == TVE_EXPAND;
    // Any other code is turned away before a notice goes out.
    if (code != TVE_TOGGLE && code != TVE_EXPAND && code != TVE_COLLAPSE) return false;
    NMTREEVIEW record;
    record.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    record.itemNew.hItem = item;
    record.itemNew.state = node->state;
    record.itemNew.lParam = static_cast<LPARAM>(node->data);
    // A non-zero answer to the first notice refuses the change, and the item stays as it was.
    if (notify && Notify(TVN_ITEMEXPANDING, &record) != 0) return false;
    // The handler may have deleted the item or filled in its children, so the pointer from before
    // the notice cannot be relied on.
    node = Find(item);
    if (node == nullptr) return false;
    if (expand)
        node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        node->state &= ~TVIS_EXPANDED;
    if (expand != expanded) RowsChanged();
    // Collapsing may hide the selected item. If the walk up from the caret meets this item, the
    // selection moves to it, through SelectItem and so with its usual notices.
    if (!expand && caret_ != 0 && caret_ != item) {
        for (HTREEITEM a = GetParentItem(caret_); a != 0; a = GetParentItem(a)) {
            if (a == item) {
                SelectItem(item);
                break;
            }
        }
    }
    record.itemNew.state = node->state;
    if (notify) Notify(TVN_ITEMEXPANDED, &record);
    return true;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    FlushPending();
    // A handle of 0 is accepted and clears the selection; an unknown one is refused.
    if (item != 0 && Find(item) == nullptr) return FALSE;
    // Selecting the current item again succeeds without notices.
    if (item == caret_) return TRUE;
    NMTREEVIEW record;
    record.itemOld.hItem = caret_;
    record.itemNew.hItem = item;
    if (const Node* n = Find(caret_)) record.itemOld.lParam = static_cast<LPARAM>(n->data);
    if (const Node* n = Find(item)) record.itemNew.lParam = static_cast<LPARAM>(n->data);
    // A non-zero answer keeps the old selection. The same record serves both notices, so the
    // second one carries the old and new items too.
    if (Notify(TVN_SELCHANGING, &record) != 0) return FALSE;
    SetSelection(item);
    Notify(TVN_SELCHANGED, &record);
    return TRUE;
}

// Moves the selected bit and the caret together, without asking or telling anyone. With item 0 it
// only clears the old selection, and EnsureVisible then does nothing.
void CTreeCtrl::SetSelection(HTREEITEM item) {
    if (Node* old = Find(caret_)) old->state &= ~TVIS_SELECTED;
    caret_ = item;
    if (Node* now = Find(item)) now->state |= TVIS_SELECTED;
    EnsureVisible(item);
    update();
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    // An item under a collapsed ancestor has no row to scroll to; the ancestors are not expanded
    // for it.
    if (!IsShown(item)) return FALSE;
    const int row = Find(item)->row;
    // Scrolls by as little as possible: with 10 rows to a page and row 0 on top, row 12 makes row
    // 3 the top one. A window lower than one row still counts as a page of one.
    const int page = std::max(1, PageRows());
    if (row < top_row_)
        top_row_ = row;
    else if (row >= top_row_ + page)
        top_row_ = row - page + 1;
    ClampScroll();
    update();
    return TRUE;
}

// ---- geometry ----

int CTreeCtrl::TextWidth(const std::string& text) const {
    const QFontMetrics metrics(GetFont() != nullptr ? GetFont()->GetQFont() : font());
    return metrics.horizontalAdvance(kvui::ToQString(text));
}

// The x where an item's images and text begin, before scrolling. At depth 2 with an indent of 19
// it is 38, or 57 when root items leave room for buttons or lines.
int CTreeCtrl::ContentLeft(const Node& node) const {
    const DWORD style = GetStyle();
    const bool rootIndent = (style & (TVS_HASBUTTONS | TVS_HASLINES)) && (style & TVS_LINESATROOT);
    return node.depth * static_cast<int>(indent_) + (rootIndent ? static_cast<int>(indent_) : 0);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    // IsShown also brings the row numbers up to date, which RowRect depends on. A row scrolled out
    // of view still gets a rectangle, outside the client area.
    if (rect == nullptr || !IsShown(item)) return FALSE;
    *rect = RowRect(*Find(item), textOnly != FALSE);
    return TRUE;
}

CRect CTreeCtrl::RowRect(const Node& node, bool textOnly) const {
    // Rows are counted from the top one: row 5 with row 3 on top and a height of 16 starts at 32.
    // Rows above the top one come out negative.
    const long top = static_cast<long>(node.row - top_row_) * item_height_;
    if (!textOnly) {
        CRect client;
        GetClientRect(&client);
        return CRect(0, top, client.right, top + item_height_);
    }
    // HitTest adds up the same widths in the same order; a change to one has to be made in the
    // other.
    long left = ContentLeft(node) - left_px_;
    if ((GetStyle() & TVS_CHECKBOXES) && state_list_ != nullptr)
        left += state_list_->GetImageSize().cx;
    if (normal_list_ != nullptr) left += normal_list_->GetImageSize().cx;
    return CRect(left, top, left + TextWidth(node.text) + kvtreectrl::kTextPadding,
                 top + item_height_);
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    FlushPending();
    BuildRows();
    UINT where = TVHT_NOWHERE;
    HTREEITEM found = 0;
    CRect client;
    GetClientRect(&client);
    // Negative points are caught separately because integer division rounds -5 / 16 to 0, which
    // would hit the top row.
    const int row = point.y >= 0 ? top_row_ + static_cast<int>(point.y) / item_height_ : -1;
    if (point.y >= 0 && point.y < client.bottom && point.x >= 0 &&
        row < static_cast<int>(rows_.size())) {
        // The whole width of the row counts as a hit on the item; the flags tell which part of it
        // was met.
        found = rows_[static_cast<size_t>(row)];
        const Node& node = *Find(found);
        const long content = ContentLeft(node) - left_px_;
        const long stateW = (GetStyle() & TVS_CHECKBOXES) && state_list_ != nullptr
                                ? state_list_->GetImageSize().cx
                                : 0;
        const long iconW = normal_list_ != nullptr ? normal_list_->GetImageSize().cx : 0;
        const CRect text = RowRect(node, true);
        // Only items with children have a button, and root items only when the style leaves room
        // for it.
        const bool buttonCell = (GetStyle() & TVS_HASBUTTONS) && node.first != 0 &&
                                (node.parent != 0 || (GetStyle() & TVS_LINESATROOT));
        // The button cell is the one indent directly left of the content. With indent 20 and
        // content at 40, x from 0 to 19 is indent, 20 to 39 the button, and from 40 on come the
        // state image, icon and label.
        if (point.x < content - static_cast<long>(indent_))
            where = TVHT_ONITEMINDENT;
        else if (point.x < content)
            where = buttonCell ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        else if (point.x < content + stateW)
            where = TVHT_ONITEMSTATEICON;
        else if (point.x < content + stateW + iconW)
            where = TVHT_ONITEMICON;
        else if (point.x < text.right)
            where = TVHT_ONITEMLABEL;
        else
            where = TVHT_ONITEMRIGHT;
    }
    if (flags != nullptr) *flags = where;
    return found;
}

int CTreeCtrl::PageRows() const {
    CRect client;
    GetClientRect(&client);
    // Whole rows only: a client height of 100 with rows of 16 gives 6, and the cut-off seventh is
    // not counted.
    return item_height_ > 0 ? static_cast<int>(client.bottom) / item_height_ : 0;
}

UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(PageRows()); }

void CTreeCtrl::ClampScroll() {
    const int rows = rows_valid_ ? static_cast<int>(rows_.size()) : top_row_;
    // With 30 rows and 10 to a page the top row is at most 20. When all rows fit, it is 0.
    top_row_ = std::max(0, std::min(top_row_, rows - PageRows()));
}

BOOL CTreeCtrl::SetIndent(UINT indent) {
    indent_ = indent;
    ScheduleScrollBars();
    update();
    return TRUE;
}

int CTreeCtrl::SetItemHeight(int height) {
    const int old = item_height_;
    // A height of zero or less is ignored, so the divisions by it keep a usable value; the old
    // height is returned either way.
    if (height > 0) item_height_ = height;
    BuildRows();
    ClampScroll();
    ScheduleScrollBars();
    update();
    return old;
}

CImageList* CTreeCtrl::GetImageList(int kind) const {
    return kind == TVSIL_STATE ? state_list_ : kind == TVSIL_NORMAL ? normal_list_ : nullptr;
}

// Any kind other than TVSIL_STATE sets the normal list. The tree only stores the pointer and hands
// back the old list without deleting it.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    CImageList*& slot = kind == TVSIL_STATE ? state_list_ : normal_list_;
    CImageList* old = slot;
    slot = list;
    ScheduleScrollBars();
    update();
    return old;
}

int CTreeCtrl::GetScrollPos(int bar) const {
    if (bar == SB_HORZ) return left_px_;
    if (bar != SB_VERT) return 0;
    BuildRows();
    return top_row_;
}

// Positions are rows for the vertical bar and pixels for the horizontal one. Values outside the
// range are clamped, so callers may pass sums that run past either end.
int CTreeCtrl::SetScrollPos(int bar, int pos, BOOL) {
    if (bar != SB_VERT && bar != SB_HORZ) return 0;
    BuildRows();
    int old = 0;
    if (bar == SB_VERT) {
        old = top_row_;
        top_row_ = pos;
        ClampScroll();
    } else {
        old = left_px_;
        CRect client;
        GetClientRect(&client);
        // Content 500 wide in a client area of 200 scrolls to 300 at most; narrower content stays
        // at 0.
        left_px_ = std::max(0, std::min(pos, content_width_ - static_cast<int>(client.right)));
    }
    // The window's bars show the tree's positions.
    SCROLLINFO shown;
    // Only the position is written, so the range and page set by UpdateScrollBars stay as they
    // are.
    shown.fMask = SIF_POS;
    shown.nPos = top_row_;
    CWnd::SetScrollInfo(SB_VERT, &shown, FALSE);
    shown.nPos = left_px_;
    CWnd::SetScrollInfo(SB_HORZ, &shown, FALSE);
    update();
    return old;
}

BOOL CTreeCtrl::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const {
    if ((bar != SB_VERT && bar != SB_HORZ) || info == nullptr) return FALSE;
    BuildRows();
    info->fMask = mask;
    info->nMin = 0;
    if (bar == SB_VERT) {
        info->nMax = std::max(0, static_cast<int>(rows_.size()) - 1);
        info->nPage = static_cast<UINT>(PageRows());
        info->nPos = top_row_;
    } else {
        CRect client;
        GetClientRect(&client);
        info->nMax = std::max(0, content_width_ - 1);
        info->nPage = static_cast<UINT>(client.right);
        info->nPos = left_px_;
    }
    return TRUE;
}

// Draws the item's icon and label into a new one-picture list that the caller owns. An item that
// is not shown gives nullptr, since its size comes from its row rectangle.
CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item) {
    CRect text;
    if (!GetItemRect(item, &text, TRUE)) return nullptr;
    const int iconW =
        normal_list_ != nullptr ? static_cast<int>(normal_list_->GetImageSize().cx) : 0;
    KvImage picture;
    picture.Create(iconW + static_cast<int>(text.Width()), item_height_);
    picture.GetQImage().fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is handed to the list.
        QPainter painter(&picture.GetQImage());
        CDC dc(&painter);
        const Node& node = *Find(item);
        if (normal_list_ != nullptr) {
            const int iconH = static_cast<int>(normal_list_->GetImageSize().cy);
            normal_list_->Draw(&dc, node.image, CPoint(0, (item_height_ - iconH) / 2),
                               ILD_TRANSPARENT);
        }
        dc.SelectObject(GetFont());
        dc.SetBkMode(TRANSPARENT);
        // The picture is as wide as the icon, the text and 4 pixels of padding, so starting 2 in
        // leaves 2 on the right.
        CRect label(iconW + 2, 0, picture.GetWidth(), item_height_);
        dc.DrawText(node.text, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    auto* list = new CImageList;
    list->Create(picture.GetWidth(), picture.GetHeight(), ILC_COLOR24 | ILC_MASK, 0, 1);
    list->Add(picture);
    return list;
}

// ---- notifications ----

LRESULT CTreeCtrl::Notify(UINT code, NMTREEVIEW* record) {
    // Plain clicks pass no record, so a local one carries the header.
    NMTREEVIEW local;
    NMTREEVIEW* r = record != nullptr ? record : &local;
    r->hdr.hwndFrom = GetSafeHwnd();
    r->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    r->hdr.code = code;
    LRESULT result = 0;
    // The tree's own handler is asked first; if it takes the notice, its result is the answer and
    // the parent hears nothing. With neither a handler nor a parent the result is 0, which lets
    // the change go ahead.
    if (OnNotifyReflect(code, &r->hdr, &result)) return result;
    CWnd* parent = GetParent();
    if (parent == nullptr) return result;
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(&r->hdr));
}

BOOL CTreeCtrl::OnNotifyReflect(UINT, NMHDR*, LRESULT*) { return FALSE; }

// ---- messages ----

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message applies the queue first, which is why the wake-up message itself has nothing
    // left to do.
    FlushPending();
    switch (message) {
        case kvtreectrl::kWmTreeFlushInserts:
            return 0;
        case TVM_SETINDENT:
            SetIndent(static_cast<UINT>(wParam));
            return 0;
        case TVM_GETINDENT:
            return static_cast<LRESULT>(indent_);
        case TVM_SETITEMHEIGHT:
            // The low word is read as signed, so 0xFFFF becomes -1 and SetItemHeight leaves the
            // height alone.
            return SetItemHeight(static_cast<int>(static_cast<short>(wParam)));
        case TVM_GETITEMHEIGHT:
            return item_height_;
        case WM_SETREDRAW:
            redraw_ = wParam != 0;
            setUpdatesEnabled(redraw_);
            return 0;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_HSCROLL:
            OnHScroll(LOWORD(wParam), HIWORD(wParam));
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CTreeCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    // Must come before the loop: it may apply queued insertions and move the top row.
    BuildRows();
    for (size_t row = static_cast<size_t>(top_row_); row < rows_.size(); ++row) {
        const Node& node = *Find(rows_[row]);
        CRect text = RowRect(node, true);
        // Rows only go downwards, so the first one that starts below the client area ends the
        // painting.
        if (text.top >= client.bottom) break;
        if (node.state & TVIS_SELECTED) dc.FillSolidRect(&text, RGB(51, 153, 255));
        dc.DrawText(node.text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

// Reports the background as done, because OnPaint fills the whole client area itself.
BOOL CTreeCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTreeCtrl::OnSize(UINT, int, int) {
    BuildRows();
    // Returns at once when this resize was caused by the bars being placed.
    UpdateScrollBars();
}

void CTreeCtrl::ToggleCheckAt(HTREEITEM item) { SetCheck(item, !GetCheck(item)); }

// Does all of a press except expanding, checking or selecting: focus, drag start and NM_CLICK
// remain. The qualified call stays with this class even if a derived one overrides the handler.
void CTreeCtrl::PressWithoutItemActions(UINT flags, CPoint point) {
    skip_item_actions_ = true;
    CTreeCtrl::OnLButtonDown(flags, point);
    skip_item_actions_ = false;
}

void CTreeCtrl::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    // The point and the held flag are what DragDetect measures a later move against.
    press_point_ = point;
    left_held_ = true;
    // The button expands, the state image checks, and a press anywhere else on the row selects,
    // even right of the label.
    if (!skip_item_actions_) {
        UINT where = 0;
        const HTREEITEM item = HitTest(point, &where);
        if (item != 0 && (where & TVHT_ONITEMBUTTON))
            ApplyExpand(item, TVE_TOGGLE, true);
        else if (item != 0 && (where & TVHT_ONITEMSTATEICON) && (GetStyle() & TVS_CHECKBOXES))
            ToggleCheckAt(item);
        else if (item != 0)
            SelectItem(item);
    }
    // Sent after the action, so the handler finds the tree already changed.
    Notify(NM_CLICK);
}

void CTreeCtrl::OnLButtonUp(UINT, CPoint) { left_held_ = false; }

void CTreeCtrl::OnLButtonDblClk(UINT, CPoint point) {
    UINT where = 0;
    const HTREEITEM item = HitTest(point, &where);
    // Only the label and the icon react, so quick clicks on the button or box do not also toggle
    // the item here.
    if (item != 0 && (where & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)))
        ApplyExpand(item, TVE_TOGGLE, true);
    Notify(NM_DBLCLK);
}

void CTreeCtrl::OnRButtonDown(UINT, CPoint) { Notify(NM_RCLICK); }

void CTreeCtrl::OnMouseMove(UINT, CPoint) {}

BOOL CTreeCtrl::DragDetect(CPoint point) const {
    // Answers at once from the press point and the given point, without waiting for further moves.
    // Reaching the distance on either axis is enough.
    if (!left_held_) return FALSE;
    const int distance = QApplication::startDragDistance();
    return std::abs(static_cast<int>(point.x - press_point_.x)) >= distance ||
           std::abs(static_cast<int>(point.y - press_point_.y)) >= distance;
}

BOOL CTreeCtrl::OnMouseWheel(UINT, short delta, CPoint) {
    // A delta of 120 moves three rows up, and -240 moves six rows down.
    SetScrollPos(SB_VERT, top_row_ - delta / 120 * kvtreectrl::kWheelRows);
    return TRUE;
}

void CTreeCtrl::OnVScroll(UINT code, UINT pos) {
    const int page = std::max(1, PageRows());
    switch (code) {
        case SB_LINEUP:
            SetScrollPos(SB_VERT, top_row_ - 1);
            break;
        case SB_LINEDOWN:
            SetScrollPos(SB_VERT, top_row_ + 1);
            break;
        case SB_PAGEUP:
            SetScrollPos(SB_VERT, top_row_ - page);
            break;
        case SB_PAGEDOWN:
            SetScrollPos(SB_VERT, top_row_ + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetScrollPos(SB_VERT, static_cast<int>(pos));
            break;
        case SB_TOP:
            SetScrollPos(SB_VERT, 0);
            break;
        case SB_BOTTOM:
            // The row count lies past the end on purpose; clamping turns 30 rows with 10 to a page
            // into top row 20.
            SetScrollPos(SB_VERT, static_cast<int>(rows_.size()));
            break;
        default:
            break;
    }
}

void CTreeCtrl::OnHScroll(UINT code, UINT pos) {
    CRect client;
    GetClientRect(&client);
    // Sideways a page is the client width in pixels, and at least 1 so that paging still moves.
    const int page = std::max(1, static_cast<int>(client.right));
    switch (code) {
        case SB_LINELEFT:
            SetScrollPos(SB_HORZ, left_px_ - kvtreectrl::kLinePixels);
            break;
        case SB_LINERIGHT:
            SetScrollPos(SB_HORZ, left_px_ + kvtreectrl::kLinePixels);
            break;
        case SB_PAGELEFT:
            SetScrollPos(SB_HORZ, left_px_ - page);
            break;
        case SB_PAGERIGHT:
            SetScrollPos(SB_HORZ, left_px_ + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetScrollPos(SB_HORZ, static_cast<int>(pos));
            break;
        case SB_LEFT:
            SetScrollPos(SB_HORZ, 0);
            break;
        case SB_RIGHT:
            SetScrollPos(SB_HORZ, content_width_);
            break;
        default:
            break;
    }
}

bool CTreeCtrl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && GetSafeHwnd() != 0) {
        auto* help = static_cast<QHelpEvent*>(event);
        ShowLabelTip(help->pos(), help->globalPos());
        // Reporting the event as handled keeps the widget's own tooltip from appearing as well.
        return true;
    }
    return CWndT<QWidget>::event(event);
}

void CTreeCtrl::ShowLabelTip(const QPoint& point, const QPoint& global) {
    const HTREEITEM item = HitTest(CPoint(point.x(), point.y()));
    CRect text;
    CRect client;
    GetClientRect(&client);
    // Over the row of a label that the right edge cuts off; the handler may refuse the spot.
    if (item == 0 || !GetItemRect(item, &text, TRUE) || text.right <= client.right) {
        QToolTip::hideText();
        return;
    }
    // This copy must live until the answer is read, because the request points into it.
    std::string label = GetItemText(item);
    NMTTDISPINFOA request;
    request.hdr.hwndFrom = GetSafeHwnd();
    request.hdr.idFrom = 0;
    request.hdr.code = TTN_NEEDTEXTA;
    request.lpszText = label.data();
    label.copy(request.szText, sizeof request.szText - 1);
    // The request goes to the tree's own window with the label already filled in, so the label is
    // shown unless a handler changes it. A handler may point lpszText at another text, or set it
    // to null and use szText; an empty text means no tip.
    SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request.hdr));
    const std::string shown = request.lpszText != nullptr ? std::string(request.lpszText)
                                                          : std::string(request.szText);
    if (shown.empty()) {
        QToolTip::hideText();
        return;
    }
    // The rectangle covers the row's strip, so Qt hides the tip when the mouse leaves that row.
    QToolTip::showText(global, kvui::ToQString(shown), this,
                       QRect(0, static_cast<int>(text.top), static_cast<int>(client.right),
                             static_cast<int>(text.Height())));
}

void CTreeCtrl::OnKeyDown(UINT key, UINT, UINT) {
    const HTREEITEM caret = GetSelectedItem();
    switch (key) {
        case VK_DOWN:
            // With nothing selected, Down starts at the first root item; Up finds no previous row
            // and does nothing.
            if (caret == 0) {
                SelectItem(GetRootItem());
            } else if (const HTREEITEM next = GetNextVisibleItem(caret)) {
                SelectItem(next);
            }
            break;
        case VK_UP:
            if (const HTREEITEM prev = GetNextItem(caret, TVGN_PREVIOUSVISIBLE)) SelectItem(prev);
            break;
        case VK_RIGHT:
            if (caret != 0) ApplyExpand(caret, TVE_EXPAND, true);
            break;
        case VK_LEFT:
            // Left first collapses an expanded item; on a collapsed one or a leaf it moves the
            // selection to the parent, if there is one.
            if (caret != 0 && (GetItemState(caret, TVIS_EXPANDED) & TVIS_EXPANDED))
                ApplyExpand(caret, TVE_COLLAPSE, true);
            else if (caret != 0 && GetParentItem(caret) != 0)
                SelectItem(GetParentItem(caret));
            break;
        case VK_SPACE:
            if (caret != 0 && (GetStyle() & TVS_CHECKBOXES)) ToggleCheckAt(caret);
            break;
        default:
            break;
    }
}
