#pragma once
// CTaskBar: the bottom strip of the main window, a skinned band of three images with no
// children and no commands.
#include "UiKit/CommonWnd.h"

class CTaskBar : public CCommonWnd {
public:
    static constexpr UINT kLeftImage = 510;
    static constexpr UINT kMiddleImage = 511;
    static constexpr UINT kRightImage = 512;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};
