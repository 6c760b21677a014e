#pragma once
// CPanelButton: a launcher button of the home page's panels; it tells its panel where the
// mouse is, so that the panel can describe the plug-in under it.
#include "UiKit/PngButton.h"

class CPanelButton : public CPngButton {
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 110;

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
};
