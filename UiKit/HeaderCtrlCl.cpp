/*
 * Paints the heading row itself: a gradient per cell, the heading text over it, and the same
 * gradient over the space right of the last cell. Headings and alignment codes come in through
 * AddHeading and are matched to header items by index. The setters only store values, which the
 * next OnPaint or Layout call reads.
 */
#include "UiKit/HeaderCtrlCl.h"

#include <QFontMetrics>
#include <algorithm>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"

// Both containers grow together, so one index serves a heading and its code.
void CHeaderCtrlCl::AddHeading(const std::string& text, char alignment) {
    headings_.push_back(text);
    alignments_.push_back(alignment);
}

void CHeaderCtrlCl::SetBackground(int r, int g, int b, int step) {
    top_r_ = r;
    top_g_ = g;
    top_b_ = b;
    step_ = step;
}

void CHeaderCtrlCl::SetFont(int height, int width) {
    font_height_ = height;
    font_width_ = width;
}

COLORREF CHeaderCtrlCl::GradientAt(int row) const {
    const int down = step_ * row;
    // Each channel stops at 0 instead of wrapping round to a bright value. With the default colour
    // and step, row 10 gives 91, 119, 155 and row 22 gives 0, 23, 59.
    return RGB(std::max(top_r_ - down, 0), std::max(top_g_ - down, 0), std::max(top_b_ - down, 0));
}

int CHeaderCtrlCl::Layout(int systemHeight) {
    // The fraction is dropped: 25 times 1.5 gives 37.
    return static_cast<int>(systemHeight * height_factor_);
}

void CHeaderCtrlCl::FillGradient(CDC* dc, long left, long right, long top, long bottom) const {
    for (long y = top; y <= bottom; ++y) {
        dc->FillSolidRect(left, y, right - left, 1, GradientAt(static_cast<int>(y - top)));
    }
}

void CHeaderCtrlCl::OnPaint() {
    CPaintDC dc(this);
    CFont font;
    font.CreateFont(font_height_, font_width_, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
    const int cell = QFontMetrics(font.GetQFont()).height();
    const int count = GetItemCount();
    CRect last;
    for (int i = 0; i < count; ++i) {
        CRect r;
        if (!GetItemRect(i, &r)) continue;
        last = r;
        // Cells after the first leave their leftmost pixel column out of the gradient.
        FillGradient(&dc, r.left + (i > 0 ? 1 : 0), r.right, r.top, r.bottom);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(text_colour_);
        CFont* old = dc.SelectObject(&font);
        const char code = i < static_cast<int>(alignments_.size()) ? alignments_[i] : '1';
        UINT format = DT_CENTER;
        CRect text = r;
        if (code == '0') {
            format = DT_LEFT;
            text.left += 3;
        } else if (code == '2') {
            format = DT_RIGHT;
            text.right -= 3;
        }
        // DT_SINGLELINE alone draws at the top, so the rectangle is moved down to centre the text:
        // a height of 25 and a font height of 15 move it by 5.
        text.OffsetRect(0, (text.Height() - cell) / 2);
        // Runs before the text is drawn, because an override may narrow the rectangle the text
        // then uses.
        DrawHeadingExtras(&dc, i, text);
        if (i < static_cast<int>(headings_.size())) {
            dc.DrawText(headings_[i], &text, format | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc.SelectObject(old);
    }
    CRect client;
    GetClientRect(&client);
    if (count == 0) last = CRect(0, client.top, 0, client.bottom);
    FillGradient(&dc, last.right + 1, client.right, last.top, last.bottom);
}

BOOL CHeaderCtrlCl::OnEraseBkgnd(CDC*) { return TRUE; }

void CHeaderCtrlCl::DrawHeadingExtras(CDC*, int, CRect&) {}
