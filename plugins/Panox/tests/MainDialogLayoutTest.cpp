/*
 * Checks the rectangles and splitter limits that CalcMainDialogLayout derives from a client
 * rectangle, one table row for each client size. The loop compares every edge exactly, so a
 * changed width or margin fails the rows it touches.
 */
#include <gtest/gtest.h>

#include "plugins/Panox/MainDialogLayout.h"

namespace main_dialog_layout_test {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PanoxMainDialogLayoutTest, PaneSplitterAndViewSideBySide) {
    // In the second row the client runs from 8 to 808: the pane takes 8 to 223, the splitter 223
    // to 228, the view the rest, and all end 3 above the client's bottom. lower is 8 + 10 = 18;
    // upper is 808 / 2 - 10 = 394, taken from the right edge, not the width.
    struct Case {
        RECT client;
        RECT pane, splitter, view;
        int lower, upper;
    } cases[] = {
        {{0, 0, 1000, 700}, {0, 0, 215, 697}, {215, 0, 220, 697}, {220, 0, 1000, 697}, 10, 490},
        {{8, 4, 808, 604}, {8, 4, 223, 601}, {223, 4, 228, 601}, {228, 4, 808, 601}, 18, 394},
        // Narrower than the pane: the view has no width, the pane keeps its 215.
        {{0, 0, 200, 500}, {0, 0, 215, 497}, {215, 0, 220, 497}, {220, 0, 200, 497}, 10, 90},
        // Three pixels high or less: nothing has a height.
        {{0, 0, 900, 3}, {0, 0, 215, 0}, {215, 0, 220, 0}, {220, 0, 900, 0}, 10, 440},
        {{0, 0, 900, 2}, {0, 0, 215, -1}, {215, 0, 220, -1}, {220, 0, 900, -1}, 10, 440},
    };
    for (const Case& c : cases) {
        const panox::MainDialogLayout l = panox::CalcMainDialogLayout(c.client);
        EXPECT_TRUE(Same(l.strategyPane, c.pane)) << c.client.right << "x" << c.client.bottom;
        EXPECT_TRUE(Same(l.splitter, c.splitter)) << c.client.right << "x" << c.client.bottom;
        EXPECT_TRUE(Same(l.wallView, c.view)) << c.client.right << "x" << c.client.bottom;
        EXPECT_EQ(l.splitterLower, c.lower);
        EXPECT_EQ(l.splitterUpper, c.upper);
    }
}

}  // namespace main_dialog_layout_test
