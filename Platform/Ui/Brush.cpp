/*
 * Answers system colours from a fixed table and hands out shared brushes by pointer. A brush is a
 * colour with two flags, so creating or deleting one just changes those members. The shared
 * brushes are function statics, built on first use and kept until the program ends.
 */
#include "Platform/Ui/Brush.h"

COLORREF GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return RGB(0, 0, 0);
        case COLOR_HIGHLIGHT:
            return RGB(0, 120, 215);
        case COLOR_HIGHLIGHTTEXT:
            return RGB(255, 255, 255);
        case COLOR_3DFACE:
            return RGB(240, 240, 240);
        case COLOR_BTNSHADOW:
            return RGB(160, 160, 160);
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        default:
            return RGB(0, 0, 0);
    }
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    // A created brush refuses a new colour until DeleteObject has cleared the flag.
    if (created_) return FALSE;
    colour_ = colour;
    created_ = true;
    null_ = false;
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    if (!created_) return FALSE;
    created_ = false;
    return TRUE;
}

HBRUSH CBrush::Stock(int which) {
    static CBrush white(RGB(255, 255, 255));
    static CBrush black(RGB(0, 0, 0));
    static CBrush none{NullTag{}};
    switch (which) {
        case WHITE_BRUSH:
            return &white;
        case BLACK_BRUSH:
            return &black;
        default:
            return &none;
    }
}

HBRUSH CBrush::SysColorBrush(int index) {
    static CBrush window(GetSysColor(COLOR_WINDOW));
    static CBrush face(GetSysColor(COLOR_3DFACE));
    // COLOR_WINDOW alone picks the window brush; other indexes share the face brush.
    return index == COLOR_WINDOW ? &window : &face;
}

HBRUSH GetStockBrush(int which) { return CBrush::Stock(which); }
