/*
 * Applies the skin's check-box list style to the kit's lists. One helper reads the style and
 * passes header, row and cell settings on to the list; the two Apply functions wrap it, and the
 * image loader reads the style itself.
 */
#include "UiKit/ListSkinStyle.h"

#include <algorithm>

#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/ListCtrlCl.h"
#include "UiKit/SkinXml.h"

namespace {

bool ApplyStyle(CListCtrlClCore& list, ListCtrlStyle& style) {
    // A failed read returns before the first setter, so the list keeps its look.
    if (!SkinXml::GetInstance()->GetBaseCheckBoxListStyle(style)) return false;
    // The rectangle's sides are not coordinates: left, top, right and bottom carry red, green,
    // blue and step.
    list.SetHeaderBackground(style.headerGradient.left, style.headerGradient.top,
                             style.headerGradient.right, style.headerGradient.bottom);
    // A factor of 0 or less becomes 1.
    list.SetHeaderHeightFactor(static_cast<float>(std::max(1, style.headerHeightFactor)));
    list.SetHeaderFont(style.headerFontHeight, 0);
    list.SetHeaderTextColor(style.headerTextColor.ToColorRef());
    list.SetRowHeight(style.rowHeight);
    list.SetBkColor(style.bkColor.ToColorRef());
    list.SetTextColor(style.cellTextColor.ToColorRef());
    list.SetTextFont(style.cellFontHeight, 0);
    return true;
}

}  // namespace

void ApplyCheckBoxListStyle(CListCtrlClCore& list) {
    ListCtrlStyle style;
    ApplyStyle(list, style);
}

void ApplySelectableListStyle(CListCtrlCl& list) {
    ListCtrlStyle style;
    if (ApplyStyle(list, style)) list.SetSelectedColor(style.selectedRowColor.ToColorRef());
}

void LoadListCheckImages(CCheckBoxListCtrlCl& list) {
    ListCtrlStyle style;
    SkinXml::GetInstance()->GetBaseCheckBoxListStyle(style);
    list.LoadCheckImages(221, 22, style.imageMaskColor.ToColorRef());
    list.SetCheckImages(18, 19, 20, 21);
}
