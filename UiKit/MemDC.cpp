/*
 * Redirects drawing to a bitmap the size of a rectangle of the target. The constructor sets it up
 * and the destructor draws it back, so the target must outlive this object.
 */
#include "UiKit/MemDC.h"

#include <QPaintDevice>
#include <QPainter>

CMemDC::CMemDC(CDC* target, const RECT* rect, bool copyBackground) : target_(target) {
    QPainter* painter = target_ != nullptr ? target_->GetPainter() : nullptr;
    if (rect != nullptr) {
        rect_ = *rect;
    } else if (painter != nullptr && painter->device() != nullptr) {
        rect_ = CRect(0, 0, painter->device()->width(), painter->device()->height());
    }
    // Without a painter or an area, in_memory_ stays false and the destructor copies nothing.
    if (painter == nullptr || rect_.Width() <= 0 || rect_.Height() <= 0) return;
    CreateCompatibleDC(target_);
    bitmap_.CreateCompatibleBitmap(target_, rect_.Width(), rect_.Height());
    bitmap_.Image().GetQImage().fill(Qt::transparent);
    old_bitmap_ = SelectObject(&bitmap_);
    in_memory_ = true;
    // Window code draws in the target's coordinates.
    GetPainter()->translate(-rect_.left, -rect_.top);
    if (!copyBackground) FillSolidRect(&rect_, target_->GetBkColor());
}

CMemDC::~CMemDC() {
    if (!in_memory_) return;
    SelectObject(old_bitmap_);
    DeleteDC();
    target_->DrawImage(bitmap_.Image(), rect_.left, rect_.top);
}
