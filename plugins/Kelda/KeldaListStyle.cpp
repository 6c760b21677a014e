/*
 * Copies the skin's check-box list style onto a list control, header first, then rows and cells.
 */
#include "plugins/Kelda/KeldaListStyle.h"

#include <algorithm>

#include "UiKit/ListCtrlCl.h"
#include "UiKit/SkinXml.h"

namespace kelda {

void ApplyListStyle(CListCtrlCl& list) {
    ListCtrlStyle style;
    // Without a style in the skin no setter runs, so the list keeps the look it had.
    if (!SkinXml::GetInstance()->GetBaseCheckBoxListStyle(style)) return;
    list.SetHeaderBackground(style.headerGradient.left, style.headerGradient.top,
                             style.headerGradient.right, style.headerGradient.bottom);
    // A factor of 0 or less is raised to 1: 0 gives 1.0f, 3 gives 3.0f.
    list.SetHeaderHeightFactor(static_cast<float>(std::max(1, style.headerHeightFactor)));
    list.SetHeaderFont(style.headerFontHeight, 0);
    list.SetHeaderTextColor(style.headerTextColor.ToColorRef());
    list.SetRowHeight(style.rowHeight);
    list.SetBkColor(style.bkColor.ToColorRef());
    list.SetTextColor(style.cellTextColor.ToColorRef());
    list.SetSelectedColor(style.selectedRowColor.ToColorRef());
    list.SetTextFont(style.cellFontHeight, 0);
}

}  // namespace kelda
