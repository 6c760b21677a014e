/*
 * Creates the panel as a child window, then makes it transparent and shows it.
 */
#include "Client/Navigation/OperatePanel.h"

BOOL COperatePanel::Create(RECT rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, nullptr, nullptr, kChildStyle | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    ShowWindow(SW_SHOW);
    return TRUE;
}
