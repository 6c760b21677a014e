#pragma once
// CListCtrl: a report list of rows and columns with a header window above the rows. Rows live
// in the list (text per column, state flags); only the rows in view are painted, each through
// DrawItem when the list is owner-drawn. With LVS_OWNERDATA the list holds only a row count and
// the rows' states: its owner answers a cell's text and image when the list paints or reads it.
// CHeaderCtrl: the header window; subclasses paint it.
#include <functional>
#include <string>
#include <vector>

#include "Platform/Ui/Button.h"
#include "Platform/Ui/CommonNotify.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/WndT.h"

class CImageList;
class CListCtrl;

constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_LABEL = 2;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;  // lines around every cell, drawn over the rows
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr DWORD LVSICF_NOINVALIDATEALL = 0x0001;
constexpr DWORD LVSICF_NOSCROLL = 0x0002;
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT LVHT_ONITEM = 0x000E;
constexpr UINT LVHT_NOWHERE = 0x0001;

struct LVHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = -1;
};

// What an owner-data list asks its owner for one cell.
struct LVDISPINFO {
    int item = 0;
    int subItem = 0;
    std::string text;
    int image = 0;  // 0 for a cell without one
};

class CHeaderCtrl : public CWndT<QWidget> {
public:
    // The height the system gives a header.
    static constexpr int kSystemHeight = 20;

    CHeaderCtrl() = default;
    int GetItemCount() const;
    BOOL GetItemRect(int index, LPRECT rect) const;
    // The image an item shows, -1 for none.
    int GetItemImage(int index) const;
    void SetItemImage(int index, int image);
    void SetImageList(CImageList* images) { images_ = images; }
    CImageList* GetImageList() const { return images_; }
    CListCtrl* GetListCtrl() const { return list_; }

    // The header's height when the list lays it out over its rows.
    virtual int Layout(int systemHeight) { return systemHeight; }
    // A click on an item (the header's item-click notice).
    virtual void OnItemClick(int index) { (void)index; }

protected:
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnPaint() override;

private:
    friend class CListCtrl;
    CListCtrl* list_ = nullptr;
    CImageList* images_ = nullptr;
    std::vector<int> item_images_;
};

class CListCtrl : public CWndT<QWidget> {
public:
    CListCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The header window the list shows; the list creates it as its child.
    void AttachHeader(CHeaderCtrl* header);
    CHeaderCtrl* GetHeaderCtrl() const { return header_; }

    virtual int InsertColumn(int column, const char* heading, int format, int width, int subItem);
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);

    // Owner data: rows 0 to count - 1, none selected or marked; the answers come from the
    // handler, asked for each cell painted or read.
    BOOL SetItemCount(int count);
    // With LVSICF_NOINVALIDATEALL only the rows in view that come or go are repainted, and
    // those that held a state; the owner redraws the rows whose cells it changed. With
    // LVSICF_NOSCROLL the top row stays where it is when it still exists.
    BOOL SetItemCountEx(int count, DWORD flags);
    // Repaints the rows first to last that are in view.
    BOOL RedrawItems(int first, int last);
    void SetDispInfoHandler(std::function<void(LVDISPINFO&)> handler);
    bool IsOwnerData() const { return owner_data_; }

    // Not with owner data: the owner keeps the rows there.
    int InsertItem(int index, const char* text);
    BOOL SetItemText(int item, int subItem, const char* text);
    std::string GetItemText(int item, int subItem) const;
    // A cell's image index; 0 for a cell without one.
    BOOL SetItemImage(int item, int subItem, int image);
    int GetItemImage(int item, int subItem) const;
    int GetItemCount() const {
        return owner_data_ ? owner_count_ : static_cast<int>(rows_.size());
    }
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int SetSelectionMark(int item);
    int GetSelectionMark() const { return mark_; }
    COLORREF GetBkColor() const { return bk_colour_; }
    BOOL SetBkColor(COLORREF colour);
    DWORD SetExtendedStyle(DWORD style);
    int GetTopIndex() const { return top_; }
    BOOL EnsureVisible(int item);
    int GetCountPerPage() const;
    int GetRowHeight() const { return row_height_; }
    int GetHeaderHeight() const { return header_height_; }

    BOOL GetSubItemRect(int item, int subItem, int area, CRect& rect) const;
    BOOL GetItemRect(int item, LPRECT rect, int area) const;
    int SubItemHitTest(LVHITTESTINFO* info) const;
    int HitTest(CPoint point) const;

    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
    virtual void DrawItem(LPDRAWITEMSTRUCT draw);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool event(QEvent* event) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    // On a row, the parent hears NM_DBLCLK; the press before it selected the row.
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    // Lays out the header and asks the row height again.
    void Relayout();
    // The lines of LVS_EX_GRIDLINES in the part of the client area that a paint repaints.
    void DrawGridLines(CDC& dc, const CRect& dirty) const;
    // While the list paints: its client area, read once for every row drawn.
    const CRect& PaintClient() const { return paint_client_; }

private:
    struct Column {
        int format = LVCFMT_LEFT;
        int width = 0;
        std::string heading;
    };
    struct Row {
        std::vector<std::string> texts;
        std::vector<int> images;
        UINT state = 0;
    };

    UINT& StateOf(int item) { return owner_data_ ? owner_states_[item] : rows_[item].state; }
    UINT StateOf(int item) const { return owner_data_ ? owner_states_[item] : rows_[item].state; }
    LVDISPINFO AskOwner(int item, int subItem) const;

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    bool owner_data_ = false;
    int owner_count_ = 0;
    std::vector<UINT> owner_states_;
    std::function<void(LVDISPINFO&)> disp_info_;
    CHeaderCtrl* header_ = nullptr;
    int header_height_ = CHeaderCtrl::kSystemHeight;
    int row_height_ = 16;
    int top_ = 0;
    int mark_ = -1;
    QRect paint_rect_;  // while a paint runs: what it repaints
    CRect paint_client_;
    COLORREF bk_colour_ = RGB(255, 255, 255);
    DWORD ex_style_ = 0;
};
