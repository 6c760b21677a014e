#include "plugins/Lumet/Ptz/PTZPngButton.h"

#include "Platform/Ui/WindowHandle.h"

void CPTZPngButton::Post(LPARAM released) {
    if (target_ == 0 || message_ == 0) return;
    ::PostMessage(target_, message_, static_cast<WPARAM>(GetDlgCtrlID()), released);
}

void CPTZPngButton::OnLButtonDown(UINT flags, CPoint point) {
    Post(0);
    CPngButton::OnLButtonDown(flags, point);
}

void CPTZPngButton::OnLButtonUp(UINT flags, CPoint point) {
    Post(1);
    CPngButton::OnLButtonUp(flags, point);
}
