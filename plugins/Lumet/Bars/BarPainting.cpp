#include "plugins/Lumet/Bars/BarPainting.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "plugins/Lumet/Bars/BarLayout.h"

namespace lumet {

void PaintBarText(CDC& dc, const CRect& client, int left, const std::string& text) {
    CFont font;
    font.CreateFont(BarFontHeight(client.Width()), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0,
                    0, 0, 0, 0, "宋体");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBarTextColour);
    CRect area(client.left + left, client.top + 2, client.right, client.bottom);
    dc.DrawText(text, &area, DT_LEFT);
    dc.SelectObject(old);
}

}  // namespace lumet
