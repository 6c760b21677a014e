/*
 * Creates, shows and moves a bare child window, recording the flag and rectangle last given to its
 * setters.
 */
#include "UiKit/CommonWnd.h"

BOOL CCommonWnd::Create(RECT rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, nullptr, nullptr, kChildStyle, rect, parent, id)) return FALSE;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CCommonWnd::SetVisible(int show) {
    visible_ = show;
    ShowWindow(show != 0 ? SW_SHOW : SW_HIDE);
}

// A null rectangle changes neither the record nor the window.
void CCommonWnd::SetWindowRect(const RECT* rect, BOOL repaint) {
    if (rect == nullptr) return;
    rect_ = *rect;
    MoveWindow(rect_.left, rect_.top, rect_.Width(), rect_.Height(), repaint);
}
