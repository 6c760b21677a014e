/*
 * Sends the link message on a left press, then lets CFontStatic handle the press.
 */
#include "UiKit/LinkFontStatic.h"

void CLinkFontStatic::OnLButtonDown(UINT flags, CPoint point) {
    if (CWnd* parent = GetParent()) parent->SendMessage(kLinkMessage, 0, 0);
    CFontStatic::OnLButtonDown(flags, point);
}

void CLinkFontStatic::OnLButtonDblClk(UINT, CPoint) {}
