#include "plugins/Lumet/Ptz/PTZPngButton.h"

#include <QAbstractButton>

#include "Platform/Ui/WindowHandle.h"

void CPTZPngButton::Post(LPARAM released) {
    if (target_ == 0 || message_ == 0) return;
    ::PostMessage(target_, message_, static_cast<WPARAM>(GetDlgCtrlID()), released);
}

// The pressed frame is drawn by the next paint, after the target has handled the press: the
// button's own press handling would paint it at once, ahead of the camera's command. A held
// button gives no click.
void CPTZPngButton::OnLButtonDown(UINT, CPoint) {
    Post(0);
    if (auto* button = qobject_cast<QAbstractButton*>(GetQWidget())) button->setDown(true);
    Invalidate(FALSE);
}

void CPTZPngButton::OnLButtonUp(UINT, CPoint) {
    Post(1);
    if (auto* button = qobject_cast<QAbstractButton*>(GetQWidget())) button->setDown(false);
    Invalidate(FALSE);
}
