#include "UiKit/PngButton.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/ResourceModule.h"

namespace {
constexpr int kNormal = 0;
constexpr int kHover = 1;
constexpr int kPressed = 2;
constexpr int kDisabled = 3;
}  // namespace

bool CPngButton::LoadImageFromResource(HMODULE module, UINT id) {
    KvImage image;
    if (!image.LoadResource(module, id, RT_PNG)) return false;
    image_ = image;
    frame_width_ = image_.GetWidth() / frame_count_;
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

void CPngButton::SetTextFont(const char* face, int size, COLORREF colour) {
    if (face != nullptr) font_face_ = face;
    font_size_ = size;
    text_colour_ = colour;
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

void CPngButton::SetToolTipText(const char* text, BOOL) {
    if (text != nullptr) setToolTip(kvui::ToQString(text));
}

int CPngButton::ChooseFrame(UINT itemState) const {
    if (mode_ == kTwoState) {
        if (itemState & ODS_DISABLED) return kDisabled;
        if (checked_) return kHover;
        if (hovered_ && frame_count_ >= 3) return kPressed;
        return kNormal;
    }
    if (itemState & ODS_SELECTED) return kPressed;
    if (itemState & ODS_DISABLED) return kDisabled;
    return hovered_ ? kHover : kNormal;
}

void CPngButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = drawItem->hDC;
    if (image_.IsNull() || dc == nullptr) return;
    const int height = image_.GetHeight();
    const auto drawFrame = [&](int frame) {
        const int left = frame * frame_width_;
        dc->DrawImage(image_, CRect(0, 0, frame_width_, height),
                      CRect(left, 0, left + frame_width_, height));
    };
    drawFrame(ChooseFrame(drawItem->itemState));
    if (selected_ && mode_ != kTwoState) drawFrame(kPressed);

    CFont font;
    font.CreatePointFont(font_size_ * 10, font_face_.c_str());
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text_colour_);
    CRect rect(left_inset_, 0, frame_width_ - right_inset_, height);
    dc->DrawText(caption_, &rect, text_format_);
    dc->SelectObject(old);
}

void CPngButton::OnMouseMove(UINT flags, CPoint point) {
    if (!tracking_) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        track.dwHoverTime = 1;
        tracking_ = TrackMouseEvent(&track) != FALSE;
    }
    CButton::OnMouseMove(flags, point);
}

void CPngButton::OnMouseHover(UINT, CPoint) {
    hovered_ = true;
    Invalidate();
}

void CPngButton::OnMouseLeave() {
    tracking_ = false;
    hovered_ = false;
    Invalidate();
}

void CPngButton::OnLButtonDown(UINT flags, CPoint point) {
    Invalidate();
    CButton::OnLButtonDown(flags, point);
}
