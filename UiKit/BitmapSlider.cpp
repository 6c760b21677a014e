/*
 * Shows a position as a thumb on a channel picture and turns mouse and key input into new
 * positions. The load methods set the sizes that Pos2Pixel, Pixel2Pos and ClampCentre combine with
 * the margins. A drag runs from OnLButtonDown through OnMouseMove to OnLButtonUp, tied together by
 * dragging_ and grab_offset_. The input handlers store pos_ before Notify posts it to the parent;
 * SetPos by itself only stores and repaints.
 */
#include "UiKit/BitmapSlider.h"

#include <QImage>
#include <QWidget>
#include <algorithm>

#include "UiKit/MemDC.h"

namespace kvbitmapslider {

// The colour of the top-left pixel is the channel's see-through colour.
void MakeTopLeftTransparent(KvImage& image) {
    QImage& q = image.GetQImage();
    if (q.isNull()) return;
    // Gives each pixel its own alpha in 32 bits, so rows can be read as QRgb and zero means fully
    // see-through.
    q = q.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque on both sides of the comparison below, so only the colour counts.
    const QRgb key = q.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < q.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(q.scanLine(y));
        for (int x = 0; x < q.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
    }
}

}  // namespace kvbitmapslider

void CBitmapSlider::SetRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
}

void CBitmapSlider::SetPos(int position) {
    // With 0 to 100, 130 becomes 100; if the limits are reversed, the minimum wins.
    pos_ = std::max(std::min(position, max_), min_);
    if (GetSafeHwnd() != 0) Invalidate(TRUE);
}

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom) {
    margin_left_ = left;
    margin_top_ = top;
    margin_right_ = right;
    margin_bottom_ = bottom;
}

void CBitmapSlider::Enable(bool enable) {
    enabled_ = enable;
    if (GetSafeHwnd() != 0) Invalidate(TRUE);
}

// Does not test enabled_: OnLButtonUp returns early on a disabled slider, so this is what ends a
// drag there and gives the capture back.
void CBitmapSlider::CancelDrag() {
    if (!dragging_) return;
    dragging_ = false;
    ReleaseCapture();
}

// Scales the position over the travel the margins leave to the thumb. Width 200, thumb 20, no
// margins, range 0 to 100: position 25 gives 10 + 0.25 * 180 = 55. A vertical slider of the same
// length counts from the maximum: 10 + 0.75 * 180 = 145.
int CBitmapSlider::Pos2Pixel(int position) const {
    const double range = max_ - min_;
    // An empty range would divide by zero; the thumb then rests at the left or top end.
    if (range == 0)
        return vertical_ ? thumb_height_ / 2 + margin_top_ : thumb_width_ / 2 + margin_left_;
    if (vertical_) {
        return thumb_height_ / 2 + margin_top_ +
               static_cast<int>((max_ - position) / range *
                                (height_ - margin_bottom_ - thumb_height_ - margin_top_));
    }
    return thumb_width_ / 2 + margin_left_ +
           static_cast<int>((position - min_) / range *
                            (width_ - margin_right_ - thumb_width_ - margin_left_));
}

// Reverses Pos2Pixel: in the same horizontal example pixel 55 gives 45 / 180 * 100 = 25. Both ways
// truncate, so a round trip can lose a step: position 1 goes to pixel 11 and comes back as 0. The
// result is not clamped here; OnMouseMove does that.
int CBitmapSlider::Pixel2Pos(int pixel) const {
    const double range = max_ - min_;
    if (vertical_) {
        const double travel = height_ - margin_top_ - margin_bottom_ - thumb_height_;
        if (travel <= 0) return min_;
        return static_cast<int>(
            (height_ - thumb_height_ / 2 - margin_bottom_ - pixel) / travel * range + min_);
    }
    const double travel = width_ - margin_right_ - margin_left_ - thumb_width_;
    if (travel <= 0) return min_;
    return static_cast<int>((pixel - thumb_width_ / 2 - margin_left_) / travel * range + min_);
}

// Keeps the whole thumb between the margins: 10 to 190 in the example of Pos2Pixel. If the control
// is too small for the thumb, the left or top bound wins.
int CBitmapSlider::ClampCentre(int centre) const {
    if (vertical_) {
        return std::max(margin_top_ + thumb_height_ / 2,
                        std::min(centre, height_ - margin_bottom_ - thumb_height_ / 2));
    }
    return std::max(margin_left_ + thumb_width_ / 2,
                    std::min(centre, width_ - margin_right_ - thumb_width_ / 2));
}

BOOL CBitmapSlider::LoadChannelBitmap() {
    channel_.DeleteObject();
    channel_loaded_ = false;
    if (!channel_.LoadBitmap(module_, kChannelBitmap)) return FALSE;
    kvbitmapslider::MakeTopLeftTransparent(channel_.Image());
    width_ = channel_.GetBitmapDimension().cx;
    height_ = channel_.GetBitmapDimension().cy;
    if (GetSafeHwnd() != 0) {
        SetWindowPos(0, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(&rect_);
    } else {
        rect_ = CRect(0, 0, width_, height_);
    }
    channel_loaded_ = true;
    channel_transparent_ = true;
    return TRUE;
}

BOOL CBitmapSlider::LoadThumbBitmaps() {
    thumb_.DeleteObject();
    thumb_loaded_ = false;
    if (!thumb_.LoadBitmap(module_, kThumbBitmap)) return FALSE;
    thumb_active_.DeleteObject();
    thumb_active_loaded_ = false;
    if (!thumb_active_.LoadBitmap(module_, kThumbActiveBitmap)) {
        // The thumbs come as a pair: without the dragged one the normal one is dropped too.
        thumb_.DeleteObject();
        return FALSE;
    }
    thumb_active_loaded_ = true;
    thumb_width_ = thumb_.GetBitmapDimension().cx;
    thumb_height_ = thumb_.GetBitmapDimension().cy;
    // With no channel bitmap to set the size, the thumb travels over the client area.
    if (!channel_loaded_ && GetSafeHwnd() != 0) {
        GetClientRect(&rect_);
        width_ = rect_.Width();
        height_ = rect_.Height();
    }
    thumb_loaded_ = true;
    return TRUE;
}

void CBitmapSlider::OnPaint() {
    CPaintDC dc(this);
    CRect area = rect_;
    // rect_ stays empty until a load method fills it.
    if (area.Width() <= 0 || area.Height() <= 0) GetClientRect(&area);
    CMemDC mem(&dc, &area, channel_transparent_ || !channel_loaded_);
    if (channel_loaded_) mem.DrawImage(channel_.Image(), 0, 0);
    if (thumb_loaded_) {
        const KvImage& thumb =
            thumb_active_loaded_ && dragging_ ? thumb_active_.Image() : thumb_.Image();
        const int centre = Pos2Pixel(pos_);
        if (vertical_) {
            mem.DrawImage(thumb, margin_left_, centre - thumb_height_ / 2);
        } else {
            mem.DrawImage(thumb, centre - thumb_width_ / 2, margin_top_);
        }
    }
    if (draw_focus_rect_ && has_focus_ && enabled_) {
        CRect focus = area;
        focus.right -= 1;
        focus.bottom -= 1;
        mem.Draw3dRect(&focus, RGB(128, 128, 128), RGB(128, 128, 128));
    }
}

BOOL CBitmapSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void CBitmapSlider::OnLButtonDown(UINT flags, CPoint point) {
    if (!enabled_) return;
    SetCapture();
    SetFocus();
    dragging_ = true;
    const int along = vertical_ ? point.y : point.x;
    const int centre = Pos2Pixel(pos_);
    // A press on the thumb keeps its distance from the centre: centre 55, thumb 20, press at 60
    // gives 5, so the thumb does not jump. A press elsewhere gives 0, and the move below centres
    // the thumb there.
    grab_offset_ = std::abs(along - centre) <= ThumbLength() / 2 ? along - centre : 0;
    OnMouseMove(flags, point);
    Invalidate(TRUE);
}

void CBitmapSlider::OnMouseMove(UINT, CPoint point) {
    if (!enabled_ || !dragging_) return;
    const int centre = ClampCentre((vertical_ ? point.y : point.x) - grab_offset_);
    // Moves that leave the thumb on its pixel change nothing and post nothing.
    if (centre == Pos2Pixel(pos_)) return;
    pos_ = std::max(std::min(Pixel2Pos(centre), max_), min_);
    Invalidate(TRUE);
    Notify(kMovingMessage);
}

void CBitmapSlider::OnLButtonUp(UINT, CPoint) {
    if (!enabled_) return;
    ReleaseCapture();
    dragging_ = false;
    Invalidate(TRUE);
    // Posted even if the position did not change.
    Notify(kMovedMessage);
}

void CBitmapSlider::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!enabled_) return;
    switch (key) {
        case VK_PRIOR:
            SetPos(pos_ - page_);
            break;
        case VK_NEXT:
            SetPos(pos_ + page_);
            break;
        case VK_END:
            SetPos(max_);
            break;
        case VK_HOME:
            SetPos(min_);
            break;
        case VK_LEFT:
        case VK_UP:
            SetPos(pos_ - 1);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            SetPos(pos_ + 1);
            break;
        default:
            CStatic::OnKeyDown(key, repeat, flags);
            return;
    }
    Notify(kMovedMessage);
}

void CBitmapSlider::OnSetFocus(CWnd* old) {
    CStatic::OnSetFocus(old);
    has_focus_ = true;
    Invalidate(TRUE);
}

void CBitmapSlider::OnKillFocus(CWnd* next) {
    CStatic::OnKillFocus(next);
    has_focus_ = false;
    Invalidate(TRUE);
}

void CBitmapSlider::OnDestroy() {
    DeleteBitmaps();
    CStatic::OnDestroy();
}

void CBitmapSlider::DeleteBitmaps() {
    channel_.DeleteObject();
    thumb_.DeleteObject();
    thumb_active_.DeleteObject();
    channel_loaded_ = thumb_loaded_ = thumb_active_loaded_ = false;
}

void CBitmapSlider::Notify(UINT message) {
    // Posted, so the parent handles it later; lParam keeps the position of this moment even if
    // pos_ has moved on by then.
    if (CWnd* parent = GetParent()) parent->PostMessage(message, GetDlgCtrlID(), pos_);
}
