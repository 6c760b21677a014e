#pragma once
// CTreeCtrl: the tree view window code knows, over a Qt widget: items with texts, images,
// states and data, selection, expansion, check marks, the items' rectangles and the
// notifications to the parent. It paints plainly; skinned trees paint over it. Its scroll
// bars show when the shown rows are taller or wider than the client area (WM_VSCROLL and
// WM_HSCROLL from them); over a label cut off at the right edge it shows the label as a
// tooltip, after asking itself with TTN_NEEDTEXTA (an emptied request shows nothing).
//
// Items are ids from a process-wide count, never addresses: a deleted item's handle finds
// nothing. InsertItem may be called from any thread: off the GUI thread the insertion is
// queued for the GUI thread and the new handle comes back at once, so a loader never waits
// for the GUI thread; queued insertions run in the order they were made.
#include <QWidget>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Ui/CommonNotify.h"
#include "Platform/Ui/WndT.h"

class CImageList;
class QScrollBar;

using HTREEITEM = long;
using DWORD_PTR = uintptr_t;

constexpr HTREEITEM TVI_ROOT = -0x10000;
constexpr HTREEITEM TVI_FIRST = -0x0FFFF;
constexpr HTREEITEM TVI_LAST = -0x0FFFE;

// Tree styles.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_CHECKBOXES = 0x0100;

// GetNextItem codes.
constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_CARET = 0x9;
constexpr UINT TVGN_LASTVISIBLE = 0xA;

// Item states; the state image index (1 unchecked, 2 checked) sits in bits 12 to 15.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

// Expand codes.
constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
constexpr UINT TVE_TOGGLE = 0x3;

// Image lists.
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// Hit-test flags.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

// Requests.
constexpr UINT TVM_SETINDENT = 0x1107;
constexpr UINT TVM_GETINDENT = 0x1106;
constexpr UINT TVM_SETITEMHEIGHT = 0x111B;
constexpr UINT TVM_GETITEMHEIGHT = 0x111C;

// Notifications (WM_NOTIFY codes).
constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-450);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-451);
constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-454);
constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-455);

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};

class CTreeCtrl : public CWndT<QWidget> {
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Any thread (see above). text is GBK.
    HTREEITEM InsertItem(const char* text, int image, int selectedImage,
                         HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);

    // The rest: GUI thread.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    HTREEITEM GetRootItem() const { return GetNextItem(0, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(0, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const {
        return GetNextItem(item, TVGN_NEXTVISIBLE);
    }
    HTREEITEM GetSelectedItem() const { return GetNextItem(0, TVGN_CARET); }
    BOOL ItemHasChildren(HTREEITEM item) const;

    std::string GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char* text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);

    // Notifies the parent (TVN_ITEMEXPANDING, TVN_ITEMEXPANDED) unless an expansion asked
    // for by code finds the item expanded once already.
    BOOL Expand(HTREEITEM item, UINT code);
    // TVN_SELCHANGING and TVN_SELCHANGED around the change.
    BOOL SelectItem(HTREEITEM item);
    BOOL EnsureVisible(HTREEITEM item);

    // Client coordinates; FALSE for an item that is not shown (a collapsed ancestor).
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    UINT GetVisibleCount() const;

    UINT GetIndent() const { return indent_; }
    BOOL SetIndent(UINT indent);
    int GetItemHeight() const { return item_height_; }
    int SetItemHeight(int height);
    CImageList* GetImageList(int kind) const;
    CImageList* SetImageList(CImageList* list, int kind);

    // Vertical positions count rows, horizontal ones pixels.
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS) const;

    // A picture of the item's icon and text, for dragging it; the caller owns it.
    CImageList* CreateDragImage(HTREEITEM item);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The scroll bar widgets (shown only when needed), for tests and screenshots.
    QScrollBar* VerticalBar() const;
    QScrollBar* HorizontalBar() const;

protected:
    bool event(QEvent* event) override;
    // A notification of this tree: first to OnNotifyReflect, then, unless that answered
    // TRUE, sent to the parent. The result is the parent's answer (or the reflected one).
    LRESULT Notify(UINT code, NMTREEVIEW* record = nullptr);
    // Reflected notifications; TRUE keeps the parent from hearing of it.
    virtual BOOL OnNotifyReflect(UINT code, NMHDR* header, LRESULT* result);

    // The tree's own handling of input, which subclasses call as their base's.
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    virtual void OnVScroll(UINT code, UINT pos);
    virtual void OnHScroll(UINT code, UINT pos);

    // A press whose button or check box the subclass has handled itself: the tree then only
    // takes the focus and reports the click.
    void PressWithoutItemActions(UINT flags, CPoint point);
    // Whether the left button has moved far enough from its press to start a drag.
    BOOL DragDetect(CPoint point) const;
    BOOL IsRedrawOn() const { return redraw_; }

private:
    struct Node {
        HTREEITEM parent = 0;
        HTREEITEM first = 0;
        HTREEITEM last = 0;
        HTREEITEM next = 0;
        HTREEITEM prev = 0;
        std::string text;
        int image = 0;
        int selectedImage = 0;
        UINT state = 0;
        DWORD_PTR data = 0;
        int depth = 0;
        int row = -1;  // index among the shown rows, valid while rows_ is
    };
    struct PendingInsert {
        HTREEITEM item;
        std::string text;
        int image;
        int selectedImage;
        HTREEITEM parent;
        HTREEITEM after;
    };

    void FlushPending() const;
    bool InsertNow(const PendingInsert& insert);
    const Node* Find(HTREEITEM item) const;
    Node* Find(HTREEITEM item);
    void Unlink(HTREEITEM item);
    void EraseSubtree(HTREEITEM item);
    bool IsShown(HTREEITEM item) const;
    void RowsChanged();
    void BuildRows() const;
    // The next row below the node's, with the rows as they stand.
    HTREEITEM NextShown(const Node& node) const;
    // Where the node's row is drawn; rows_ must be valid.
    CRect RowRect(const Node& node, bool textOnly) const;
    int TextWidth(const std::string& text) const;
    int ContentLeft(const Node& node) const;
    int PageRows() const;
    void ClampScroll();
    void SetSelection(HTREEITEM item);
    bool ApplyExpand(HTREEITEM item, UINT code, bool notify);
    void ToggleCheckAt(HTREEITEM item);
    int ContentWidth() const;
    // Shows, places and ranges the scroll bars for the rows and the size; soon, or now.
    void ScheduleScrollBars();
    void UpdateScrollBars();
    void ShowLabelTip(const QPoint& point, const QPoint& global);

    std::unordered_map<HTREEITEM, Node> nodes_;
    HTREEITEM first_root_ = 0;
    HTREEITEM last_root_ = 0;
    HTREEITEM caret_ = 0;
    int top_row_ = 0;
    int left_px_ = 0;        // horizontal scroll position
    int content_width_ = 0;  // of the widest shown row, as the scroll bars were last placed
    bool bars_scheduled_ = false;
    bool placing_bars_ = false;
    UINT indent_ = 19;
    int item_height_ = 18;
    bool redraw_ = true;
    CImageList* normal_list_ = nullptr;
    CImageList* state_list_ = nullptr;
    CPoint press_point_;
    bool skip_item_actions_ = false;
    bool left_held_ = false;

    // The rows shown, rebuilt when expansion or membership changes.
    mutable std::vector<HTREEITEM> rows_;
    mutable bool rows_valid_ = false;

    // Insertions made off the GUI thread, waiting for it.
    mutable std::mutex pending_lock_;
    mutable std::deque<PendingInsert> pending_;  // guarded by pending_lock_
    mutable bool wake_posted_ = false;           // guarded by pending_lock_
    mutable bool flushing_ = false;              // GUI thread only
    mutable std::atomic<bool> has_pending_{false};
    std::atomic<HWND> hwnd_for_posts_{0};
};
