/*
 * Posts the position of each mouse move to the parent panel, without waiting, before the base
 * button handles it.
 */
#include "Client/Navigation/PanelButton.h"

#include "Client/Navigation/NavigationMessages.h"

void CPanelButton::OnMouseMove(UINT flags, CPoint point) {
    if (CWnd* parent = GetParent()) {
        parent->PostMessage(WM_PANELBUTTON_HOVER, static_cast<WPARAM>(MAKELPARAM(point.x, point.y)),
                            static_cast<LPARAM>(GetDlgCtrlID()));
    }
    CPngButton::OnMouseMove(flags, point);
}
