/*
 * Splits a client rectangle into a fixed-width left column and a right column cut by a horizontal
 * bar. A finished drag becomes a share of the height, which the next layout turns back into a bar
 * position.
 */
#include "plugins/Kelda/Panel/RecordDownloadLayout.h"

namespace kelda {

RecordDownloadLayout CalcRecordDownloadLayout(const CRect& c, float ratio) {
    RecordDownloadLayout l;
    l.group = CRect(c.left, c.top, c.left + kLeftColumnWidth, c.bottom - kSelectorHeight);
    l.selector = CRect(c.left, c.bottom - kSelectorHeight, c.left + kLeftColumnWidth, c.bottom);
    const int x = c.left + kRightColumnOffset;
    const int right = x + (c.right - c.left - kRightColumnOffset);
    const int height = c.bottom - c.top;
    if (ratio <= 0.000001f) {
        // With top 0 and height 600 the bar starts at 400 and the downloads at 405.
        const int bar = height * 2 / 3;
        l.results = CRect(x, c.top, right, bar);
        l.splitter = CRect(x, bar, right, bar + kSplitterHeight);
        l.downloads = CRect(x, bar + kSplitterHeight, right, c.bottom);
    } else {
        // g is the bar's top edge. With top 0 and bottom 600, 50 is raised to 68 and 590 lowered
        // to 527.
        int g = static_cast<int>(static_cast<float>(height) * ratio);
        // The bar's middle line keeps 70 pixels from the top and 71 from the bottom.
        if (g + 2 < c.top + 70) {
            g = c.top + 68;
        } else if (g + 2 > c.bottom - 71) {
            g = c.bottom - 73;
        }
        l.splitter = CRect(x, g, right, g + kSplitterHeight);
        l.results = CRect(x, c.top, right, g);
        l.downloads = CRect(x, g + kSplitterHeight, right, c.bottom);
    }
    l.rangeLower = c.top + 70;
    l.rangeUpper = c.bottom - 71;
    return l;
}

float SplitterRatioAfterDrag(int barTop, int clientHeight) {
    // Avoids a division by zero; 0 selects the two-thirds split.
    if (clientHeight <= 0) return 0.0f;
    return static_cast<float>(barTop) / static_cast<float>(clientHeight);
}

}  // namespace kelda
