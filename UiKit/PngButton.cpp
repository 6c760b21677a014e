/*
 * Shows a button as one frame of an image strip and tracks the pointer to choose which. Loading an
 * image fixes the frame width from the frame count, so the count must be set first. The first move
 * over the button requests hover and leave messages; hover switches the look, and leave resets
 * both flags so the next move asks again. Painting combines these flags with the item state, then
 * lays the caption on top. Depending on its settings, the button also tells its parent about
 * presses and leaving.
 */
#include "UiKit/PngButton.h"

#include <cstring>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/ResourceModule.h"

namespace kvpngbutton {
// Frame positions counted from the left of the strip; DrawItem multiplies them by the frame width.
constexpr int kNormal = 0;
constexpr int kHover = 1;
constexpr int kPressed = 2;
constexpr int kDisabled = 3;
constexpr int kToolTipWidth = 300;
constexpr int kToolTipSeconds = 5;
}  // namespace kvpngbutton

CPngButton::~CPngButton() = default;

void CPngButton::SetImage(const KvImage& image) {
    image_ = image;
    // Whole-pixel division: a strip 130 wide with 4 frames gives 32, and the last 2 columns belong
    // to no frame. SetImageCount keeps the divisor at 1 or more.
    frame_width_ = image_.GetWidth() / frame_count_;
}

bool CPngButton::LoadImageFromResource(HMODULE module, UINT id) {
    KvImage image;
    // A failed load leaves the current image and frame width in place.
    if (!image.LoadResource(module, id, RT_PNG)) return false;
    SetImage(image);
    return true;
}

bool CPngButton::LoadImageFromResource(UINT id) {
    return LoadImageFromResource(AfxGetResourceHandle(), id);
}

bool CPngButton::LoadImageFromFile(const char* path) {
    if (path == nullptr || std::strlen(path) > kMaxPath) return false;
    // A file that does not decode still replaces the image, with an empty one.
    KvImage image;
    image.LoadFromFile(path);
    SetImage(image);
    // Without a window there is nothing to resize; the image is kept and placement_ stays as it
    // was.
    if (GetSafeHwnd() == 0) return true;
    CRect rect;
    GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while MoveWindow places a child relative to its
    // parent.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(static_cast<LPRECT>(rect));
    rect.right = rect.left + frame_width_;
    rect.bottom = rect.top + image_.GetHeight();
    placement_ = rect;
    MoveWindow(&rect, TRUE);
    return true;
}

void CPngButton::SetButtonText(const char* text) {
    if (!caption_settable_ || text == nullptr) return;
    caption_ = text;
    Invalidate();
}

CPngButton& CPngButton::SetTextEnabled(bool enabled) {
    caption_settable_ = enabled;
    return *this;
}

// A null face keeps the current one. No repaint is requested, so the change shows the next time
// the button is painted.
void CPngButton::SetTextFont(const char* face, int size, COLORREF colour) {
    if (face != nullptr) font_face_ = face;
    font_size_ = size;
    text_colour_ = colour;
}

void CPngButton::GetTextFont(std::string* face, int* size, COLORREF* colour) const {
    if (face != nullptr) *face = font_face_;
    if (size != nullptr) *size = font_size_;
    if (colour != nullptr) *colour = text_colour_;
}

CPngButton& CPngButton::SetTextFormat(UINT format) {
    text_format_ = format;
    return *this;
}

CPngButton& CPngButton::SetImageCount(int count) {
    frame_count_ = count < 1 ? 1 : count;
    return *this;
}

CPngButton& CPngButton::SetButtonMode(int mode) {
    mode_ = mode;
    return *this;
}

CPngButton& CPngButton::SetChecked(bool checked) {
    checked_ = checked;
    Invalidate();
    return *this;
}

void CPngButton::SetSelected(bool selected) {
    selected_ = selected;
    Invalidate();
}

CPngButton& CPngButton::SetNotifyParentClick(bool notify) {
    notify_click_ = notify;
    return *this;
}

CPngButton& CPngButton::SetNotifyParentMouseLeave(bool notify) {
    notify_mouse_leave_ = notify;
    return *this;
}

CPngButton& CPngButton::SetIgnoreTransparentPoints(bool ignore) {
    ignore_transparent_ = ignore;
    return *this;
}

CPngButton& CPngButton::SetRefreshParentOnLeave(bool refresh) {
    refresh_parent_on_leave_ = refresh;
    return *this;
}

CPngButton& CPngButton::SetFitToWindow(bool fit) {
    fit_to_window_ = fit;
    if (GetSafeHwnd()) Invalidate();
    return *this;
}

// Creates the tooltip on first use. A failure is swallowed and leaves tooltip_ null, so code that
// uses it tests the pointer first.
void CPngButton::EnsureToolTip() {
    if (tooltip_ != nullptr) return;
    try {
        tooltip_ = std::make_unique<CustomToolTipPlain>(this, true);
    } catch (...) {
        tooltip_.reset();
        return;
    }
    tooltip_->SetMaxTipWidth(kvpngbutton::kToolTipWidth);
    tooltip_->SetAutoPopSeconds(kvpngbutton::kToolTipSeconds);
}

void CPngButton::SetToolTipText(const char* text, BOOL) {
    if (text == nullptr) return;
    EnsureToolTip();
    if (tooltip_ == nullptr) return;
    tooltip_->AddTool(this, new TipDataPlain(text, 0));
}

BOOL CPngButton::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

int CPngButton::ChooseFrame(UINT itemState) const {
    using namespace kvpngbutton;
    // Two-state buttons read the strip differently: frame 1 means checked and frame 2 means
    // hovered, the latter only with at least 3 frames. Checked wins over hovered, and the pressed
    // state is not looked at.
    if (mode_ == kTwoState) {
        if (itemState & ODS_DISABLED) return kDisabled;
        if (checked_) return kHover;
        if (hovered_ && frame_count_ >= 3) return kPressed;
        return kNormal;
    }
    // For push buttons pressed wins over disabled, and disabled over hovered.
    if (itemState & ODS_SELECTED) return kPressed;
    if (itemState & ODS_DISABLED) return kDisabled;
    return hovered_ ? kHover : kNormal;
}

void CPngButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = drawItem->hDC;
    if (image_.IsNull() || dc == nullptr) return;
    const int height = image_.GetHeight();
    CRect area(0, 0, frame_width_, height);
    if (fit_to_window_) GetClientRect(&area);
    const auto drawFrame = [&](int frame) {
        const int left = frame * frame_width_;
        dc->DrawImage(image_, area, CRect(left, 0, left + frame_width_, height));
    };
    drawFrame(ChooseFrame(drawItem->itemState));
    // Drawn over the frame already chosen, which still shows wherever the pressed frame is
    // transparent.
    if (selected_ && mode_ != kTwoState) drawFrame(kvpngbutton::kPressed);

    CFont font;
    // CreatePointFont counts in tenths of a point, so size 9 is passed as 90.
    font.CreatePointFont(font_size_ * 10, font_face_.c_str());
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text_colour_);
    CRect rect(left_inset_, 0, area.right - right_inset_, area.bottom);
    dc->DrawText(caption_, &rect, text_format_);
    // The local font must leave the DC before it is destroyed at the end of this method.
    dc->SelectObject(old);
}

// The parent's pixels under the button already lie beneath it when it paints: windows are
// composed by the layer, so the copy of the original platform is not needed.
BOOL CPngButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CPngButton::OnDestroy() {
    CButton::OnDestroy();
    if (tooltip_ != nullptr) {
        tooltip_->DestroyWindow();
        tooltip_.reset();
    }
}

bool CPngButton::IsTransparentPoint(const CPoint& at) const {
    if (!ignore_transparent_ || image_.IsNull()) return false;
    CPoint point = at;
    CRect client;
    // Without fitting, client stays empty and the scaling below is skipped, so window pixels are
    // taken as image pixels.
    if (fit_to_window_) GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0) {
        // Maps the window point into the first frame: with a frame 40 wide in a client area of 80,
        // x 60 becomes 30. No offset for the shown frame is added, so the first frame's alpha
        // decides in every state.
        point.x = at.x * frame_width_ / client.Width();
        point.y = at.y * image_.GetHeight() / client.Height();
    }
    if (point.x < 0 || point.y < 0 || point.x >= image_.GetWidth() ||
        point.y >= image_.GetHeight()) {
        return false;
    }
    return image_.GetAlpha(static_cast<int>(point.x), static_cast<int>(point.y)) == 0;
}

void CPngButton::OnMouseMove(UINT flags, CPoint point) {
    // Tracking is requested once per visit. A transparent point returns before the request, so
    // tracking begins only when the pointer reaches a visible one.
    if (!tracking_) {
        if (IsTransparentPoint(point)) return;
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        // One millisecond makes the hover message follow almost at once; the hover look depends on
        // it, as OnMouseHover is where hovered_ is set.
        track.dwHoverTime = 1;
        tracking_ = TrackMouseEvent(&track) != FALSE;
    }
    if (tooltip_ != nullptr) tooltip_->RelayMouseMove();
    CButton::OnMouseMove(flags, point);
}

void CPngButton::OnMouseHover(UINT, CPoint point) {
    if (IsTransparentPoint(point)) return;
    hovered_ = true;
    Invalidate();
}

void CPngButton::OnMouseLeave() {
    tracking_ = false;
    hovered_ = false;
    if (tooltip_ != nullptr) tooltip_->HideTip();
    Invalidate();
    CWnd* parent = GetParent();
    if (refresh_parent_on_leave_ && parent != nullptr) {
        CRect rect;
        GetWindowRect(&rect);
        // The parent needs the button's area in its own client coordinates to repaint what lies
        // under it.
        parent->ScreenToClient(static_cast<LPRECT>(rect));
        parent->InvalidateRect(&rect, TRUE);
        parent->UpdateWindow();
    }
    // Posted, not sent, so the parent handles it later and this handler does not wait.
    if (notify_mouse_leave_ && parent != nullptr) parent->PostMessage(WM_MOUSELEAVE, 0, 0);
}

void CPngButton::NotifyPress(UINT message, UINT flags, CPoint point) {
    CWnd* parent = GetParent();
    if (!notify_click_ || parent == nullptr) return;
    POINT screen = point;
    ClientToScreen(&screen);
    // Must be sent, not posted: lParam points to a local variable that is gone once this method
    // returns.
    parent->SendMessage(message, flags, reinterpret_cast<LPARAM>(&screen));
}

void CPngButton::OnLButtonDown(UINT flags, CPoint point) {
    if (IsTransparentPoint(point)) return;
    Invalidate();
    // The parent hears of the press before the base class handles it.
    NotifyPress(kLeftPressMessage, flags, point);
    CButton::OnLButtonDown(flags, point);
}

void CPngButton::OnLButtonDblClk(UINT flags, CPoint point) {
    CButton::OnLButtonDblClk(flags, point);
}

void CPngButton::OnRButtonDown(UINT flags, CPoint point) {
    NotifyPress(kRightPressMessage, flags, point);
    CButton::OnRButtonDown(flags, point);
}
