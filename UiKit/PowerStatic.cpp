/*
 * Keeps a label's text, font and colour as plain members and draws from them afresh on each paint.
 * The font and colour setters do not repaint, so calling them before SetText shows all the changes
 * at once.
 */
#include "UiKit/PowerStatic.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"

BOOL CPowerStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CStatic::Create(text, style, rect, parent, id);
}

void CPowerStatic::SetText(const char* text) {
    text_ = text != nullptr ? text : "";
    // Hidden and shown again, the parent repaints what stood under the old text.
    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
    Invalidate();
}

void CPowerStatic::SetTextFont(int pointSize, const char* face) {
    font_size_ = pointSize;
    if (face != nullptr) font_face_ = face;
}

void CPowerStatic::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    rect.left += 3;
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    // CreatePointFont takes tenths of a point: 12 becomes 120.
    font.CreatePointFont(font_size_ * 10, font_face_.c_str());
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(text_colour_);
    dc.DrawText(text_, &rect, text_format_);
    // The font must leave the DC before its destructor deletes it.
    dc.SelectObject(old);
}
