/*
 * Turns a position in a range into a partly covered bar. SetRange, SetPos and StepIt store numbers
 * and ask for a repaint; OnPaint turns them into a width through Fraction, which also absorbs
 * positions outside the range, since SetPos does not clamp.
 */
#include "UiKit/BmpProgCtrl.h"

#include <algorithm>

#include "Platform/Ui/Dc.h"

void CBmpProgCtrl::SetRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
    if (GetSafeHwnd() != 0) Invalidate(FALSE);
}

void CBmpProgCtrl::SetPos(int position) {
    pos_ = position;
    if (GetSafeHwnd() != 0) Invalidate(FALSE);
}

bool CBmpProgCtrl::StepIt() {
    pos_ += step_;
    // Landing exactly on the maximum still counts as within: with maximum 100 and step 10, 90
    // gives 100 and true, 95 gives 100 and false.
    const bool within = pos_ <= max_;
    if (!within) pos_ = max_;
    if (GetSafeHwnd() != 0) Invalidate(FALSE);
    return within;
}

BOOL CBmpProgCtrl::LoadBackground(HMODULE module, UINT id) {
    background_.DeleteObject();
    return background_.LoadBitmap(module, id);
}

BOOL CBmpProgCtrl::LoadForeground(HMODULE module, UINT id) {
    foreground_.DeleteObject();
    return foreground_.LoadBitmap(module, id);
}

double CBmpProgCtrl::Fraction() const {
    // An empty range would divide by zero: it shows nothing done.
    if (max_ <= min_) return 0.0;
    const double f = static_cast<double>(pos_ - min_) / (max_ - min_);
    return std::max(0.0, std::min(f, 1.0));
}

void CBmpProgCtrl::OnPaint() {
    CPaintDC dc(this);
    if (!background_.IsCreated() || !foreground_.IsCreated()) return;
    CRect client;
    GetClientRect(&client);
    const CSize back = background_.GetBitmapDimension();
    dc.DrawImage(background_.Image(), client, CRect(0, 0, back.cx, back.cy));
    const double f = Fraction();
    const CSize fore = foreground_.GetBitmapDimension();
    // Source and target are cut by the same share, so the foreground keeps its scale: at 0.25 a
    // 200 wide bitmap on a 400 wide control draws 50 onto 100.
    const int sourceWidth = static_cast<int>(fore.cx * f);
    const int targetWidth = static_cast<int>(client.Width() * f);
    if (sourceWidth <= 0 || targetWidth <= 0) return;
    dc.DrawImage(foreground_.Image(), CRect(0, 0, targetWidth, client.Height()),
                 CRect(0, 0, sourceWidth, fore.cy));
}

BOOL CBmpProgCtrl::OnEraseBkgnd(CDC*) { return TRUE; }
