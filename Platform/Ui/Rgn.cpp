/*
 * Builds window regions as owned QRegion objects, plain or with rounded corners assembled row by
 * row. The Create calls work only while no region is held, so DeleteObject must come before a
 * second one; SetQRegion replaces whatever is there. GetQRegion gives a shared empty region when
 * none is held.
 */
#include "Platform/Ui/Rgn.h"

#include <QRegion>
#include <algorithm>
#include <cmath>

namespace {

// Horizontal inset of a corner row: how far the ellipse's edge lies inside the rectangle at
// the centre of that row.
int CornerInset(int row, int radiusY, double radiusX) {
    // Measured from the row's centre, hence the 0.5. With both radii 4, rows 0 to 3 get insets 2,
    // 1, 0 and 0.
    const double dy = radiusY - (row + 0.5);
    if (dy <= 0) return 0;
    const double t = 1.0 - (dy * dy) / (static_cast<double>(radiusY) * radiusY);
    return static_cast<int>(std::lround(radiusX - radiusX * std::sqrt(std::max(0.0, t))));
}

}  // namespace

// Defined here because the header only declares QRegion, and unique_ptr needs the complete type to
// delete it.
CRgn::CRgn() = default;
CRgn::~CRgn() = default;

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    if (region_) return FALSE;
    region_ =
        std::make_unique<QRegion>(left, top, std::max(0, right - left), std::max(0, bottom - top));
    return TRUE;
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    if (region_) return FALSE;
    const int w = std::max(0, right - left);
    const int h = std::max(0, bottom - top);
    // Capping at half the height keeps the top and bottom corner rows from overlapping.
    const int radiusY = std::min(height / 2, h / 2);
    const double radiusX = std::min(width / 2.0, w / 2.0);
    QRegion region;
    // The band between the corners: h = 10 with radiusY = 4 leaves 2 full rows.
    if (radiusY > 0)
        region += QRect(left, top + radiusY, w, h - 2 * radiusY);
    else
        region += QRect(left, top, w, h);
    for (int row = 0; row < radiusY; ++row) {
        const int inset = CornerInset(row, radiusY, radiusX);
        const int span = w - 2 * inset;
        if (span <= 0) continue;
        region += QRect(left + inset, top + row, span, 1);
        region += QRect(left + inset, bottom - 1 - row, span, 1);
    }
    region_ = std::make_unique<QRegion>(region);
    return TRUE;
}

BOOL CRgn::DeleteObject() {
    if (!region_) return FALSE;
    region_.reset();
    return TRUE;
}

BOOL CRgn::PtInRegion(int x, int y) const { return region_ && region_->contains(QPoint(x, y)); }

int CRgn::GetRgnBox(LPRECT rect) const {
    if (!region_ || rect == nullptr) return RGN_ERROR;
    const QRect box = region_->boundingRect();
    *rect = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    // The box has been written by now, even for an empty region.
    if (region_->isEmpty()) return NULLREGION;
    return region_->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

const QRegion& CRgn::GetQRegion() const {
    static const QRegion empty;
    return region_ ? *region_ : empty;
}

void CRgn::SetQRegion(const QRegion& region) { region_ = std::make_unique<QRegion>(region); }
