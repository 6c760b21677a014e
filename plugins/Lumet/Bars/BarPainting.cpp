/*
 * Draws bar text through one shared routine, as free text from a left edge or as a single line cut
 * off at a right edge.
 */
#include "plugins/Lumet/Bars/BarPainting.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "plugins/Lumet/Bars/BarLayout.h"

namespace lumet {

namespace {

void PaintBarTextIn(CDC& dc, const CRect& client, int left, int right, const std::string& text,
                    UINT format) {
    CFont font;
    font.CreateFont(BarFontHeight(client.Width()), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0,
                    0, 0, 0, 0, "宋体");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBarTextColour);
    CRect area(client.left + left, client.top + 2, client.left + right, client.bottom);
    dc.DrawText(text, &area, format);
    // The old font goes back before the local one is destroyed, so the DC is not left holding a
    // deleted font.
    dc.SelectObject(old);
}

}  // namespace

void PaintBarText(CDC& dc, const CRect& client, int left, const std::string& text) {
    PaintBarTextIn(dc, client, left, static_cast<int>(client.Width()), text, DT_LEFT);
}

void PaintBarTextUpTo(CDC& dc, const CRect& client, int left, int right, const std::string& text) {
    // A column with no width draws nothing.
    if (right <= left) return;
    PaintBarTextIn(dc, client, left, right, text, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
}

}  // namespace lumet
