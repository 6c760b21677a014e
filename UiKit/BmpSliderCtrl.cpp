/*
 * Runs a trackbar: input becomes a position, and the position becomes a thumb rectangle and
 * messages to the parent. Mouse input goes through MoveThumbTo, keys go straight to SetPos, and
 * both store the position before NotifyParent sends, so a parent that calls GetPos while handling
 * the message reads the new value. SetRange and SetPos keep pos_ within the limits and send
 * nothing themselves.
 */
#include "UiKit/BmpSliderCtrl.h"

#include <algorithm>

#include "Platform/Ui/Dc.h"

BOOL CBmpSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, nullptr, "", style | WS_CHILD, rect, parent, id)) return FALSE;
    // Lets the widget take the focus by click and by Tab; without the focus OnKeyDown gets no
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    return TRUE;
}

// A negative size means unset: the range 0 to 100 then gives 20.
int CBmpSliderCtrl::GetPageSize() const { return page_ >= 0 ? page_ : (max_ - min_) / 5; }

void CBmpSliderCtrl::NotifyParent(UINT code) {
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    // Only the two thumb codes carry the position, in the high 16 bits of wParam; for the others
    // that half is 0 and the parent has to ask GetPos.
    const bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    parent->SendMessage(WM_HSCROLL, MAKEWPARAM(code, withPos ? pos_ : 0),
                        static_cast<LPARAM>(GetSafeHwnd()));
}

void CBmpSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
    min_ = minimum;
    // Reversed limits collapse to the minimum, so max_ is never below min_, which the clamping of
    // pos_ relies on.
    max_ = std::max(minimum, maximum);
    pos_ = std::max(min_, std::min(pos_, max_));
    if (redraw && GetSafeHwnd() != 0) Invalidate(FALSE);
}

void CBmpSliderCtrl::SetPos(int position) {
    pos_ = std::max(min_, std::min(position, max_));
    if (GetSafeHwnd() != 0) Invalidate(FALSE);
}

int CBmpSliderCtrl::ThumbWidth() const {
    const int strip = static_cast<int>(thumb_.GetBitmapDimension().cx);
    // The strip holds three frames side by side; with no strip loaded the width is 10, so the
    // position can still be computed.
    return strip > 0 ? strip / 3 : 10;
}

// Client width 210, thumb 30, range 0 to 100, position 50: the travel is 180, so the thumb spans
// 90 to 120.
CRect CBmpSliderCtrl::GetThumbRect() const {
    CRect client;
    GetClientRect(&client);
    const int w = ThumbWidth();
    const int travel = std::max<int>(0, client.Width() - w);
    const int left =
        max_ > min_ ? static_cast<int>(static_cast<double>(pos_ - min_) / (max_ - min_) * travel)
                    : 0;
    return CRect(left, 0, left + w, client.bottom);
}

void CBmpSliderCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect thumb = GetThumbRect();
    const int w = client.Width();
    const int cap = kEndCap;
    // Into an off-screen picture first, copied in one block.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, std::max(1, w), std::max<int>(1, client.Height()));
    mem.SelectObject(&picture);
    mem.FillSolidRect(&client, RGB(0, 0, 0));
    const int h = static_cast<int>(client.Height());
    if (empty_.IsCreated() && filled_.IsCreated()) {
        const CSize e = empty_.GetBitmapDimension();
        const CSize f = filled_.GetBitmapDimension();
        mem.DrawImage(filled_.Image(), CRect(0, 0, cap, h), CRect(0, 0, cap, f.cy));
        mem.DrawImage(empty_.Image(), CRect(cap, 0, w - cap, h), CRect(cap, 0, e.cx - cap, e.cy));
        // The filled part runs from the left cap to the thumb's right edge: 120 - 8 = 112 pixels
        // in the example of GetThumbRect.
        const int filledWidth = static_cast<int>(thumb.right - client.left) - cap;
        if (filledWidth > 0) {
            mem.DrawImage(filled_.Image(), CRect(cap, 0, cap + filledWidth, h),
                          CRect(cap, 0, f.cx - cap, f.cy));
        }
        // Drawn after the filled part, which at the maximum reaches the control's right edge and
        // would cover this cap.
        mem.DrawImage(empty_.Image(), CRect(w - cap, 0, w, h), CRect(e.cx - cap, 0, e.cx, e.cy));
    }
    if (thumb_.IsCreated()) {
        const int fw = ThumbWidth();
        const int frame = dragging_ ? 2 : 0;
        const int sh = static_cast<int>(thumb_.GetBitmapDimension().cy);
        const int x = thumb.left + (thumb.Width() - fw) / 2;
        mem.DrawImage(thumb_.Image(), CRect(x, 0, x + fw, sh),
                      CRect(frame * fw, 0, (frame + 1) * fw, sh));
    }
    mem.SelectObject(static_cast<CBitmap*>(nullptr));
    mem.DeleteDC();
    dc.DrawImage(picture.Image(), 0, 0);
}

BOOL CBmpSliderCtrl::OnEraseBkgnd(CDC*) { return FALSE; }

void CBmpSliderCtrl::MoveThumbTo(int x) {
    CRect client;
    GetClientRect(&client);
    const int travel = std::max<int>(1, client.Width() - ThumbWidth());
    const double f = static_cast<double>(x - ThumbWidth() / 2) / travel;
    const int old = pos_;
    // x becomes the thumb's centre, and adding 0.5 rounds to the nearest position: width 210,
    // thumb 30, range 0 to 100, x 16 gives 1 / 180 * 100 + 0.5 = 1.05, so 1.
    SetPos(min_ + static_cast<int>(std::max(0.0, std::min(f, 1.0)) * (max_ - min_) + 0.5));
    if (pos_ != old) NotifyParent(TB_THUMBTRACK);
}

void CBmpSliderCtrl::OnLButtonDown(UINT, CPoint point) {
    if (!IsWindowEnabled()) return;
    SetFocus();
    SetCapture();
    dragging_ = true;
    // Repaints even when the position stays the same, which brings up the dragged frame.
    MoveThumbTo(point.x);
}

void CBmpSliderCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (CWnd* parent = GetParent()) {
        POINT screen = point;
        ClientToScreen(&screen);
        // SendMessage returns only when the parent is done, so the pointer to this local holds for
        // the whole call.
        parent->SendMessage(kMouseMoveMessage, flags, reinterpret_cast<LPARAM>(&screen));
    }
    if (dragging_) MoveThumbTo(point.x);
}

void CBmpSliderCtrl::OnLButtonUp(UINT, CPoint) {
    if (!dragging_) return;
    dragging_ = false;
    ReleaseCapture();
    Invalidate(FALSE);
    NotifyParent(TB_THUMBPOSITION);
    NotifyParent(TB_ENDTRACK);
}

void CBmpSliderCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!IsWindowEnabled()) return;
    UINT code = 0;
    int position = pos_;
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            code = TB_LINEUP;
            position -= 1;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            code = TB_LINEDOWN;
            position += 1;
            break;
        case VK_PRIOR:
            code = TB_PAGEUP;
            position -= GetPageSize();
            break;
        case VK_NEXT:
            code = TB_PAGEDOWN;
            position += GetPageSize();
            break;
        case VK_HOME:
            code = TB_TOP;
            position = min_;
            break;
        case VK_END:
            code = TB_BOTTOM;
            position = max_;
            break;
        default:
            CWndT<QWidget>::OnKeyDown(key, repeat, flags);
            return;
    }
    // Stored before the messages because key codes carry no position. They are sent even when
    // clamping left it unchanged.
    SetPos(position);
    NotifyParent(code);
    NotifyParent(TB_ENDTRACK);
}
