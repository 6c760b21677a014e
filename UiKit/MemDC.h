#pragma once
// CMemDC: a double buffer. Drawing goes into an off-screen bitmap over a rectangle of the
// target; the result reaches the target in one block when the CMemDC goes away.
#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"

class CMemDC : public CDC {
public:
    // rect null: the whole device the target draws on. copyBackground: what lies under the
    // target shows through wherever nothing is drawn; otherwise the rectangle starts in the
    // target's background colour.
    explicit CMemDC(CDC* target, const RECT* rect = nullptr, bool copyBackground = false);
    ~CMemDC() override;

    const CRect& GetRect() const { return rect_; }

private:
    CDC* target_;
    CRect rect_;
    CBitmap bitmap_;
    CBitmap* old_bitmap_ = nullptr;
    bool in_memory_ = false;
};
