/*
 * Turns mouse messages on a one-column report list into a row drag. A press records the row and
 * the point, a long enough move starts the drag, and releasing the button or pressing the right
 * one ends it with a drop told to the listener. While dragging_ is set the mouse is captured and
 * moves go to the listener instead of being measured against the press point.
 */
#include "DeviceTree/Search/FindListCtrl.h"

#include <cstdlib>

#include "Platform/Ui/Bitmap.h"

CFindListCtrl::CFindListCtrl() = default;

BOOL CFindListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CListCtrlCl::Create(style | LVS_REPORT | LVS_OWNERDRAWFIXED, rect, parent, id))
        return FALSE;
    InsertColumn(0, "", LVCFMT_LEFT, rect.right - rect.left, 0);
    return TRUE;
}

LRESULT CFindListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A press repaints the whole list: the selection moves with it.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) Invalidate(FALSE);
    return CListCtrlCl::WindowProc(message, wParam, lParam);
}

void CFindListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // A press below the last row gives a negative row. It is stored all the same, so that
    // BeginDrag refuses to drag, and the base handler is not told of it.
    pressed_item_ = HitTest(point);
    left_held_ = true;
    press_point_ = point;
    if (pressed_item_ >= 0) CListCtrlCl::OnLButtonDown(flags, point);
}

void CFindListCtrl::OnLButtonUp(UINT flags, CPoint point) {
    left_held_ = false;
    EndDrag(point);
    CListCtrlCl::OnLButtonUp(flags, point);
}

// With kDragDistance at 4, a press at (10, 10) moved to (14, 10) is still a click, and (15, 10)
// starts the drag.
void CFindListCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (track_leave_) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        if (TrackMouseEvent(&track)) track_leave_ = false;
    }
    if (dragging_) {
        SetWindowCursor(IDC_HAND);
        // The image moves in screen coordinates, while OnDragMove is given the client point;
        // OnDrop gets screen coordinates.
        CPoint screen = point;
        ClientToScreen(&screen);
        if (drag_image_) CImageList::DragMove(screen);
        if (listener_ != nullptr)
            listener_->OnDragMove(static_cast<int>(point.x), static_cast<int>(point.y));
        return;
    }
    (void)flags;
    // The row is taken where the button went down: a drag that heads down leaves the row
    // before it leaves the drag distance, and still carries it.
    if (left_held_ && (std::abs(point.x - press_point_.x) > kDragDistance ||
                       std::abs(point.y - press_point_.y) > kDragDistance))
        BeginDrag(press_point_);
}

void CFindListCtrl::BeginDrag(CPoint point) {
    // The row is hit-tested again because the list may have changed or scrolled since the press,
    // and another row must not be carried in its place.
    if (pressed_item_ < 0 || HitTest(point) != pressed_item_ || drag_image_ || dragging_) return;
    CBitmap bitmap;
    if (skin_module_ != 0 && bitmap.LoadBitmap(skin_module_, kDragBitmap)) {
        const CSize size = bitmap.GetBitmapDimension();
        drag_image_ = std::make_unique<CImageList>();
        drag_image_->Create(static_cast<int>(size.cx), static_cast<int>(size.cy),
                            ILC_COLOR24 | ILC_MASK, 1, 1);
        drag_image_->Add(&bitmap, kDragMask);
    }
    // Without the skin's picture the row still drags, with no image under the cursor.
    dragging_ = true;
    CPoint screen = point;
    ClientToScreen(&screen);
    if (drag_image_) {
        drag_image_->BeginDrag(0, CPoint(8, 8));
        CImageList::DragEnter(nullptr, screen);
    }
    // Capture keeps the moves and the release coming here after the cursor has left the list,
    // which is how a drop outside it is noticed.
    SetCapture();
    if (listener_ != nullptr) listener_->OnDragBegin();
}

void CFindListCtrl::EndDrag(CPoint point) {
    if (!dragging_) return;
    // Cleared first, so that a call coming back here from the listener or the release of the
    // capture finds no drag to end.
    dragging_ = false;
    if (drag_image_) {
        CImageList::DragLeave(this);
        CImageList::DragLeave(GetParent());
        CImageList::EndDrag();
        drag_image_.reset();
    }
    ReleaseCapture();
    if (listener_ != nullptr) {
        CPoint screen = point;
        ClientToScreen(&screen);
        listener_->OnDrop(static_cast<int>(screen.x), static_cast<int>(screen.y), pressed_item_);
    }
}

void CFindListCtrl::OnRButtonDown(UINT, CPoint point) {
    // A right press during a drag counts as a drop at this point, even where no row lies under it.
    EndDrag(point);
    const int row = HitTest(point);
    if (row < 0) return;
    SetSelectionMark(row);
    NMHDR header;
    header.hwndFrom = GetSafeHwnd();
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = NM_RCLICK;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(NM_RCLICK),
                            reinterpret_cast<LPARAM>(&header));
}

void CFindListCtrl::OnMouseLeave() { track_leave_ = true; }
