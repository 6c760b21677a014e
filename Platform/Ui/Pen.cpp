/*
 * Sets and releases the pen's attributes; a created pen refuses CreatePen until DeleteObject is
 * called.
 */
#include "Platform/Ui/Pen.h"

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    if (created_) return FALSE;
    style_ = style;
    width_ = width;
    colour_ = colour;
    created_ = true;
    return TRUE;
}

BOOL CPen::DeleteObject() {
    if (!created_) return FALSE;
    created_ = false;
    return TRUE;
}
