#pragma once
// CPTZPngButton: a PNG button that is held. Its press posts the message to the target window
// with wParam its control id and lParam 0, its release the same with lParam 1, so the target
// sees both in the order of the mouse events.
#include "UiKit/PngButton.h"

class CPTZPngButton : public CPngButton {
public:
    // Posts nothing while either is zero.
    void SetTarget(HWND target, UINT message) {
        target_ = target;
        message_ = message;
    }

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void Post(LPARAM released);

    HWND target_ = 0;
    UINT message_ = 0;
};
