#pragma once
// CustomToolTipPlain: a tooltip of plain tips (TipDataPlain), a text and an optional icon
// bitmap on a pale yellow that fades in from a lighter shade, in "Arial" 14 pixels.
#include <memory>

#include "Platform/Ui/Bitmap.h"
#include "UiKit/CustomToolTip.h"

class CustomToolTipPlain : public CustomToolTip {
public:
    CustomToolTipPlain(CWnd* owner, bool fadeIn);
    ~CustomToolTipPlain() override;

    // The picture as last drawn; null before the first tip.
    const CBitmap* GetPicture() const { return picture_.get(); }

protected:
    void OnMeasureTip(int tool) override;
    void OnDrawTip(int tool, double fade) override;
    void OnDrawBackground(CDC* dc) override;

private:
    std::unique_ptr<CBitmap> picture_;
    int icon_width_ = 0;
    int icon_height_ = 0;
};
