// Where the page puts the device panel, the splitter, the grid and the control bar.
#include <gtest/gtest.h>

#include "plugins/Lumet/MainDialogLayout.h"

namespace main_dialog_layout_test {

using lumet::CalcMainDialogLayout;
using lumet::MainDialogLayout;

// Takes a width and height, while RECT stores edges: 215, 0, 5, 697 stands for a right edge of 220
// and a bottom of 697.
void ExpectRect(const RECT& r, long x, long y, long w, long h, const char* what) {
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, y) << what;
    EXPECT_EQ(r.right - r.left, w) << what;
    EXPECT_EQ(r.bottom - r.top, h) << what;
}

// A ratio of 0 means no drag yet. Across, 215 + 5 + 780 fills the 1000. Down, the grid ends at
// 645, the bar runs from 647 to 697, and 3 pixels stay free below.
TEST(MainDialogLayoutTest, BeforeADragThePanelIs215Wide) {
    const MainDialogLayout l = CalcMainDialogLayout(RECT{0, 0, 1000, 700}, 0.0f, false);
    ExpectRect(l.panel, 0, 0, 215, 697, "panel");
    ExpectRect(l.splitter, 215, 0, 5, 697, "splitter");
    ExpectRect(l.grid, 220, 0, 780, 645, "grid");
    ExpectRect(l.ctrlBar, 220, 647, 780, 50, "control bar");
    EXPECT_EQ(l.splitterLower, 3);
    EXPECT_EQ(l.splitterUpper, 300);
}

// The splitter's left edge is ratio times width, and that edge plus 2 must stay between the limits
// 3 and 300. So 0.25 of 1196 gives 299, whose 301 is too far, and the edge falls back to 298; at
// the lower end it stops at 1.
TEST(MainDialogLayoutTest, ADraggedSplitterKeepsItsShareWithinItsLimits) {
    struct Case {
        float ratio;
        long width, splitterX;
    };
    for (const Case& c : {
             Case{0.25f, 1000, 250}, Case{0.25f, 1500, 298},  // 375 is past the upper limit
             Case{0.25f, 1192, 298},                          // 298 + 2 is the limit itself
             Case{0.25f, 1196, 298},                          // 299: past it
             Case{0.0005f, 1000, 1},                          // left of the lower limit
             Case{0.000001f, 1000, 215},  // not above the mark of an undragged splitter
         }) {
        const MainDialogLayout l = CalcMainDialogLayout(RECT{0, 0, c.width, 700}, c.ratio, false);
        const std::string what = std::to_string(c.ratio) + " of " + std::to_string(c.width);
        EXPECT_EQ(l.splitter.left, c.splitterX) << what;
        EXPECT_EQ(l.panel.right, c.splitterX) << what;
        EXPECT_EQ(l.grid.left, c.splitterX + 5) << what;
        EXPECT_EQ(l.grid.right, c.width) << what;
    }
    const MainDialogLayout l = CalcMainDialogLayout(RECT{0, 0, 1500, 700}, 0.25f, false);
    ExpectRect(l.grid, 303, 0, 1197, 645, "grid after the drag");
    // After a drag the bar starts at 650 instead of 647 and is 47 high instead of 50, so its
    // bottom stays at 697.
    ExpectRect(l.ctrlBar, 303, 650, 1197, 47, "control bar after the drag");
}

// The dragged ratio is passed in on purpose: full screen must ignore it, or the grid would not
// start at 0.
TEST(MainDialogLayoutTest, FullScreenGivesTheGridTheWholePage) {
    const MainDialogLayout l = CalcMainDialogLayout(RECT{0, 0, 1920, 1080}, 0.25f, true);
    EXPECT_TRUE(l.gridOnly);
    ExpectRect(l.grid, 0, 0, 1920, 1080, "grid");
}

TEST(MainDialogLayoutTest, ThePanelsShareIsTakenFromTheSplittersLeftEdge) {
    EXPECT_FLOAT_EQ(lumet::PanelRatioAfterDrag(250, 1000), 0.25f);
    // A page of zero width must not be divided by. The 0 returned is also the ratio of an
    // undragged splitter, which leads back to the 215 wide panel.
    EXPECT_FLOAT_EQ(lumet::PanelRatioAfterDrag(250, 0), 0.0f);
}

}  // namespace main_dialog_layout_test
