#pragma once
// CCustomTreeCtrl: the kit's skinned tree. The tree below keeps items, selection, expansion
// and checks; this class paints every pixel from the record its owner gave each item, draws
// its own expand buttons and check boxes from bitmaps, follows the item under the cursor,
// carries check marks to children and parents and runs the drag of an item.
//
// Loader threads may call InsertItemEx: the item goes to the GUI thread without waiting for
// it, and the record map's lock is never held while the tree is asked for anything.
#include <map>
#include <memory>
#include <mutex>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/ImageList.h"
#include "Platform/Ui/TreeCtrl.h"
#include "UiKit/Tree/CustomTreeItem.h"
#include "UiKit/Tree/DragEventListener.h"

class CDC;

class CCustomTreeCtrl : public CTreeCtrl {
public:
    // Time a press must be held before it can become a drag.
    static constexpr DWORD kDragDelayMs = 60;
    static constexpr int kItemHeight = 26;
    // The application's double-click interval.
    static constexpr int kDoubleClickMs = 250;

    CCustomTreeCtrl();
    ~CCustomTreeCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Setup.
    void SetResourceInstance(HMODULE module) { module_ = module; }
    void SetItemImages(UINT bitmap, int count, COLORREF mask);
    void SetCheckImages(UINT bitmap, int count, COLORREF mask);
    void SetButtonImages(UINT bitmap, int count, COLORREF mask);
    void SetCheckImageIndexes(int unchecked, int checked, int uncheckedHot, int checkedHot);
    void SetButtonImageIndexes(int collapsed, int expanded);
    void SetTextColors(COLORREF normal, COLORREF hot);
    void SetBkColor(COLORREF colour);
    void SetSelectColors(COLORREF colour, COLORREF fallback);
    void SetLineColor(COLORREF colour);
    void SetDragListener(CDragEventListener* listener) { drag_listener_ = listener; }
    CImageList& RowImageList() { return row_images_; }
    CBitmap& BackgroundBitmap() { return background_; }

    // Items and records. InsertItemEx: any thread.
    HTREEITEM InsertItemEx(HTREEITEM parent, const char* text, int image, int selectedImage,
                           int rowImage, int rowSelectedImage, HTREEITEM insertAfter);
    CustomTreeItem* GetItemRecord(HTREEITEM item) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    void ExpandItem(HTREEITEM item);
    void CollapseItem(HTREEITEM item);
    BOOL RedrawItem(HTREEITEM item);
    BOOL IsItemVisible(HTREEITEM item) const;
    void SetChildrenCheck(HTREEITEM item, BOOL check);
    void UpdateParentCheck(HTREEITEM item, BOOL check);
    // A toggle of the item's check with its children and parents.
    void ToggleCheck(HTREEITEM item, BOOL check);
    void AdjustForImages(CRect* rect) const;
    // Where the item's check box is drawn and taken, in client coordinates; empty without
    // check boxes or when the item is not shown.
    CRect CheckBoxRect(HTREEITEM item) const;
    // Where the expand button of an item with children is drawn; empty without button images.
    CRect ButtonImageRect(HTREEITEM item) const;
    void BeginDrag(int x, int y);
    void EndDrag(int x, int y);

    // What tests and owners read back.
    HTREEITEM GetHotItem() const { return hot_item_; }
    HTREEITEM GetCheckHoverItem() const { return check_hover_item_; }
    HTREEITEM GetPressedItem() const { return pressed_item_; }
    bool IsDragging() const { return dragging_; }
    int GetGap() const { return gap_; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Hooks an owner's subclass may replace; the defaults give the kit's look.
    virtual BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
    virtual int GetSpaceWidth(CDC* dc);
    virtual void GetItemTextLeft(CRect* rect) const;
    virtual int GetItemIndent() const;
    virtual void DrawBackground(CDC* dc);
    virtual void DrawVisibleItems(CDC* dc);
    virtual void DrawItem(CDC* dc, HTREEITEM item);
    virtual void DrawItemBackground(CDC* dc, CRect row, BOOL selected);
    virtual void DrawItemIconAndCheck(CDC* dc, CRect rect, HTREEITEM item, BOOL selected,
                                      BOOL checkBoxes);
    virtual void DrawItemText(CDC* dc, CRect rect, HTREEITEM item);
    virtual void DrawItemButton(CDC* dc, CRect rect, BOOL expanded);
    virtual void DrawItemLines(CDC* dc, HTREEITEM item);
    virtual BOOL HitTestCheckBox(int x, int y, HTREEITEM* item) const;
    virtual BOOL HitTestButton(int x, int y, HTREEITEM* item) const;
    virtual void UpdateCheckHover(int x, int y);
    virtual BOOL HasChildren(HTREEITEM item) const;
    virtual void OnItemNotify(uint32_t) {}

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnTimer(UINT_PTR) override {}
    BOOL OnNotifyReflect(UINT code, NMHDR* header, LRESULT* result) override;

private:
    bool LoadImages(UINT bitmap, int count, COLORREF mask, CImageList& list, int& width,
                    int& height);
    void RedrawAll();
    void NotifyParent(UINT code);
    // The rectangle of an item with its left edge at the content start (L).
    CRect ContentRect(HTREEITEM item) const;
    bool HasCheckBoxes() const;

    HMODULE module_ = 0;
    std::map<HTREEITEM, std::unique_ptr<CustomTreeItem>> records_;  // guarded by map_lock_
    mutable std::mutex map_lock_;
    CustomTreeItem* current_record_ = nullptr;
    HTREEITEM hot_item_ = 0;
    HTREEITEM check_hover_item_ = 0;
    HTREEITEM pressed_item_ = 0;
    CRect client_;
    int gap_ = 0;
    CBitmap background_;
    CImageList row_images_;
    CImageList item_images_;
    CImageList check_images_;
    CImageList button_images_;
    int icon_height_ = 0;
    int icon_width_ = 0;
    int check_height_ = 0;
    int check_width_ = 0;
    int button_height_ = 0;
    int button_width_ = 0;
    int check_indexes_[4] = {-1, -1, -1, -1};
    int button_indexes_[2] = {-1, -1};
    COLORREF text_colour_ = RGB(0, 0, 0);
    COLORREF hot_text_colour_ = RGB(0, 0, 140);
    COLORREF bk_colour_ = RGB(213, 211, 212);
    COLORREF select_colour_ = RGB(162, 182, 221);
    COLORREF select_fallback_colour_ = RGB(193, 193, 193);
    COLORREF line_colour_ = RGB(150, 0, 0);
    CFont text_font_;
    CDragEventListener* drag_listener_ = nullptr;
    bool dragging_ = false;
    std::unique_ptr<CImageList> drag_image_;
    DWORD press_tick_ = 0;
    CPoint drag_origin_;  // the first move with the button held, where a drag begins
    bool drag_origin_set_ = false;
    bool mouse_leave_wanted_ = true;
};
