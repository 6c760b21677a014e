// The grid's slot rectangles as functions of its client area, for every layout mode.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/Lumet/Grid/GridLayout.h"

namespace grid_layout_test {

using lumet::CalcLayout;
using lumet::PaneCount;
using lumet::PaneSet;
using lumet::SlotRects;

// Sets every bit, as if each pane had a window, so that CalcLayout takes the frame gap off each
// cell.
PaneSet AllPanes() { return PaneSet().set(); }

// A rectangle without width or without height counts as empty, and so does an inverted one.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void ExpectRect(const RECT& r, long l, long t, long rr, long b, const char* what) {
    EXPECT_EQ(r.left, l) << what;
    EXPECT_EQ(r.top, t) << what;
    EXPECT_EQ(r.right, rr) << what;
    EXPECT_EQ(r.bottom, b) << what;
}

// 1001 / 3 is 333 and 703 / 3 is 234, so pane 1 has the cell 0, 0, 333, 234 and loses one pixel on
// each side. Pane 9 starts at 666, 468 and runs to the edges 1001 and 703, which makes it 335 wide
// and 235 high before the gap.
TEST(GridLayoutTest, NinePanesGiveTheRemainderToTheLastColumnAndRow) {
    const SlotRects rects = CalcLayout(3, 1001, 703, 1, AllPanes());
    ExpectRect(rects[0], 1, 1, 332, 233, "pane 1");
    ExpectRect(rects[8], 667, 469, 1000, 702, "pane 9");
    EXPECT_TRUE(IsEmpty(rects[9]));
}

// Without the frame gaps the cells of every mode tile the area: no overlap, nothing left
// over, except the four-column mode's lowest row on an odd height.
TEST(GridLayoutTest, TheCellsOfEveryModeTileTheArea) {
    // Both sizes leave a remainder when divided by 2, 3, 4, 5, 6 or 8, so a layout that drops its
    // remainder leaves pixels uncovered and fails.
    const int w = 1001, h = 703;
    for (int mode : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24}) {
        const SlotRects rects = CalcLayout(mode, w, h, 1, PaneSet());
        const int count = PaneCount(mode);
        // One counter per pixel: 0 at the end means a hole and 2 an overlap, which comparing the
        // total area could miss when the two cancel out.
        std::vector<std::vector<int>> cover(h, std::vector<int>(w, 0));
        for (int i = 0; i < lumet::kMaxPanes; ++i) {
            const RECT& r = rects[i];
            if (i >= count) {
                EXPECT_TRUE(IsEmpty(r)) << "mode " << mode << " slot " << i;
                continue;
            }
            ASSERT_FALSE(IsEmpty(r)) << "mode " << mode << " slot " << i;
            // These bounds are asserted before the counters are touched, since a cell outside the
            // area would index past the vectors.
            ASSERT_GE(r.left, 0);
            ASSERT_GE(r.top, 0);
            ASSERT_LE(r.right, w);
            ASSERT_LE(r.bottom, h);
            for (long y = r.top; y < r.bottom; ++y)
                for (long x = r.left; x < r.right; ++x) ++cover[y][x];
        }
        // Mode 24 has two rows of 703 / 2 = 351, which cover 702 rows of pixels and leave row 702
        // empty.
        const int coveredRows = mode == 24 ? 2 * (h / 2) : h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(cover[y][x], y < coveredRows ? 1 : 0)
                    << "mode " << mode << " at " << x << ", " << y;
    }
}

// Edges are multiples of the rounded cell size, and a cell at the rim runs to the full size. Pane
// 10 of mode 17 spans 2 * 142 = 284 to 5 * 142 = 710. Mode 24 numbers its panes down the columns:
// pane 2 lies under pane 1, and pane 7 opens the fourth column.
TEST(GridLayoutTest, LargePaneCellsSitWhereTheirModeSays) {
    struct Case {
        int mode, pane;
        long l, t, r, b;
    };
    // 1000 x 700 before the frame gaps: thirds 333/233, quarters 250/175, fifths 200/140,
    // sevenths 142/100.
    for (const Case& c : {
             Case{7, 1, 0, 0, 666, 466},  // two thirds of the width: 2000 / 3
             Case{7, 2, 666, 0, 1000, 233},
             Case{7, 6, 666, 466, 1000, 700},
             Case{8, 1, 0, 0, 750, 525},
             Case{8, 8, 750, 525, 1000, 700},
             Case{9, 2, 500, 0, 1000, 350},
             Case{10, 1, 0, 0, 800, 560},
             Case{10, 5, 800, 420, 1000, 560},
             Case{11, 6, 250, 175, 750, 525},
             Case{12, 6, 400, 280, 800, 560},
             Case{13, 2, 600, 0, 1000, 280},
             Case{14, 7, 800, 280, 1000, 420},
             Case{15, 19, 800, 560, 1000, 700},
             Case{16, 7, 800, 140, 1000, 280},
             Case{17, 10, 284, 200, 710, 500},
             Case{17, 32, 852, 600, 1000, 700},
             Case{24, 2, 0, 350, 250, 700},
             Case{24, 7, 750, 0, 1000, 350},
         }) {
        const SlotRects rects = CalcLayout(c.mode, 1000, 700, 1, PaneSet());
        const std::string what =
            "mode " + std::to_string(c.mode) + " pane " + std::to_string(c.pane);
        // Panes are numbered from 1 and the slots from 0.
        ExpectRect(rects[c.pane - 1], c.l, c.t, c.r, c.b, what.c_str());
    }
}

// The second row is the cell 351 to 702, so after the gap pane 2 ends at 701 and not at 702 as it
// would if the remainder were given to it. The columns do share out their remainder: pane 8
// reaches 1000.
TEST(GridLayoutTest, FourColumnsOnAnOddHeightLeaveTheLowestRowUncovered) {
    const SlotRects rects = CalcLayout(24, 1001, 703, 1, AllPanes());
    ExpectRect(rects[1], 1, 352, 249, 701, "pane 2");
    ExpectRect(rects[7], 751, 352, 1000, 701, "pane 8");
}

// Slot 4 is pane 5, the selected one. It gets the whole area less one pixel on each side, and the
// gap must not be taken twice.
TEST(GridLayoutTest, TheMaximisedPaneAloneFillsTheGridShrunkOnce) {
    const SlotRects rects = CalcLayout(lumet::kMaximisedMode, 1001, 703, 5, AllPanes());
    for (int i = 0; i < lumet::kMaxPanes; ++i) {
        if (i == 4)
            ExpectRect(rects[i], 1, 1, 1000, 702, "pane 5");
        else
            EXPECT_TRUE(IsEmpty(rects[i])) << i;
    }
}

// Unknown and negative modes take the same path as 0: an array full of empty rectangles, even
// though every pane has a window.
TEST(GridLayoutTest, ModesWithoutPanesLeaveEverySlotEmpty) {
    for (int mode : {0, 19, 20, 21, 22, 23, 25, -1}) {
        const SlotRects rects = CalcLayout(mode, 1001, 703, 1, AllPanes());
        for (const RECT& r : rects) EXPECT_TRUE(IsEmpty(r)) << mode;
    }
}

// Bit 0 stands for pane 1, whose cell 0, 0, 500, 350 shrinks to 1, 1, 499, 349. Pane 2 has no
// window and keeps its cell to the pixel.
TEST(GridLayoutTest, OnlyPanesWithAWindowLeaveTheFrameGap) {
    PaneSet panes;
    panes.set(0);
    const SlotRects rects = CalcLayout(2, 1000, 700, 1, panes);
    ExpectRect(rects[0], 1, 1, 499, 349, "pane 1, made");
    ExpectRect(rects[1], 500, 0, 1000, 350, "pane 2, not made");
}

}  // namespace grid_layout_test
