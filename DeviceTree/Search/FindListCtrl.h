#pragma once
// CFindListCtrl: the list of a device panel's search results, one camera a row. It is the
// kit's owner-drawn list with a row drag: a row pressed and dragged shows the drag image and
// tells the drag listener where it moves and where it was dropped (a video pane plays it
// there); a right click on a row marks it and tells the parent.
#include <memory>

#include "Platform/Ui/ImageList.h"
#include "UiKit/ListCtrlCl.h"
#include "UiKit/Tree/DragEventListener.h"

class CFindListCtrl : public CListCtrlCl {
public:
    static constexpr UINT kDragBitmap = 380;
    static constexpr COLORREF kDragMask = RGB(255, 0, 255);
    // How far the pressed button must move before the press becomes a drag.
    static constexpr int kDragDistance = 4;

    CFindListCtrl();

    // Owner-drawn, with its one column left-aligned over the list's width.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void SetSkinModule(HMODULE module) { skin_module_ = module; }
    void SetDragListener(CDragEventListener* listener) { listener_ = listener; }

    int GetPressedItem() const { return pressed_item_; }
    bool IsDragging() const { return dragging_; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void BeginDrag(CPoint point);
    void EndDrag(CPoint point);

    HMODULE skin_module_ = 0;
    CDragEventListener* listener_ = nullptr;
    int pressed_item_ = 0;
    std::unique_ptr<CImageList> drag_image_;
    bool dragging_ = false;
    bool track_leave_ = true;
    bool left_held_ = false;
    CPoint press_point_;
};
