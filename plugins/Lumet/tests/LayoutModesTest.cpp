// Pane counts, the maximum pane count, the alarm's layout and maximising a pane.
#include <gtest/gtest.h>

#include "plugins/Lumet/Grid/LayoutModes.h"
#include "plugins/Lumet/Grid/LayoutState.h"

namespace layout_modes_test {

using namespace lumet;

// Mode numbers are not contiguous: the values between 18 and 24, those past 24 and the negative
// ones count no panes.
TEST(LayoutModesTest, EachModeHasItsPaneCount) {
    const int counts[][2] = {{1, 1},   {2, 4},   {3, 9},   {4, 16},  {5, 25},  {6, 64},
                             {7, 6},   {8, 8},   {9, 10},  {10, 10}, {11, 13}, {12, 13},
                             {13, 14}, {14, 17}, {15, 19}, {16, 22}, {17, 32}, {18, 1},
                             {24, 8},  {0, 0},   {19, 0},  {23, 0},  {25, 0},  {-1, 0}};
    for (const auto& c : counts) EXPECT_EQ(PaneCount(c[0]), c[1]) << "mode " << c[0];
}

// Traced: a maximum of 11 needs the thirteen panes of mode 12, since ten are too few. Where two
// modes have the same count one is fixed, 10 and not 9 for ten panes. Zero and negative maxima
// give mode 0.
TEST(LayoutModesTest, TheMaximumPaneCountChoosesTheSmallestLayoutThatHoldsIt) {
    const int modes[][2] = {{-3, 0}, {0, 0},  {1, 1},   {2, 2},   {4, 2},   {5, 7},   {6, 7},
                            {7, 8},  {8, 8},  {9, 3},   {10, 10}, {11, 12}, {13, 12}, {14, 13},
                            {15, 4}, {16, 4}, {17, 14}, {18, 15}, {19, 15}, {20, 16}, {22, 16},
                            {23, 5}, {25, 5}, {26, 17}, {32, 17}, {33, 6},  {1000, 6}};
    for (const auto& c : modes) {
        EXPECT_EQ(ModeForMaxPreview(c[0]), c[1]) << "maximum " << c[0];
        // Every chosen layout holds the panes allowed, up to the largest.
        if (c[0] >= 1 && c[0] <= 64) {
            // The check stops at 64, the largest layout: a maximum of 1000 still gives mode 6,
            // which cannot hold it.
            EXPECT_GE(PaneCount(c[1]), c[0]) << c[0];
        }
    }
}

// The number of panes to keep is the maximum itself and not the size of the new layout: with a
// maximum of 3 the grid gets the four panes of mode 2 but keeps 3. A plan without a change has 0
// in both fields.
TEST(LayoutModesTest, AMaximumBelowThePanesInForceShrinksTheGrid) {
    struct Case {
        int panes, maximum;
        bool change;
        int mode, keep;
    };
    for (const Case& c : {
             Case{9, 6, true, 7, 6},
             Case{9, 3, true, 2, 3},
             Case{9, 9, false, 0, 0},
             Case{4, 16, false, 0, 0},
             Case{16, 0, true, kNoPanesMode, 0},
             Case{16, -2, true, kNoPanesMode, 0},
         }) {
        const MaxPreviewPlan plan = PlanMaxPreview(c.panes, c.maximum);
        EXPECT_EQ(plan.change, c.change) << c.panes << " panes, maximum " << c.maximum;
        EXPECT_EQ(plan.mode, c.mode) << c.panes << " panes, maximum " << c.maximum;
        EXPECT_EQ(plan.keep, c.keep) << c.panes << " panes, maximum " << c.maximum;
    }
}

// Mode 0 in the plan means that the layout stays. Seven cameras on four panes get the nine-pane
// mode 3, although an eight-pane mode exists, and twenty cameras are cut to the sixteen that mode
// 4 can show.
TEST(LayoutModesTest, AnAlarmEnlargesTheGridForItsCameras) {
    struct Case {
        int panes, cameras, mode, shown;
    };
    for (const Case& c : {
             Case{1, 5, 7, 5},
             Case{1, 20, 4, 16},
             Case{1, 4, 2, 4},
             Case{1, 9, 3, 9},
             Case{4, 7, 3, 7},
             Case{9, 9, 0, 9},  // enough panes: the layout stays
             Case{16, 3, 0, 3},
             Case{1, 0, 0, 0},
         }) {
        const AlarmPlan plan = PlanAlarm(c.panes, c.cameras);
        EXPECT_EQ(plan.mode, c.mode) << c.panes << " panes, " << c.cameras << " cameras";
        EXPECT_EQ(plan.shown, c.shown) << c.panes << " panes, " << c.cameras << " cameras";
    }
}

TEST(LayoutModesTest, AMaximisedPaneReturnsToTheSavedModeAndCountsIt) {
    for (int mode : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24}) {
        LayoutState state;
        state.SetMode(mode);
        EXPECT_EQ(state.ToggleMaximised(3), kMaximisedMode) << mode;
        EXPECT_EQ(state.Selected(), 3) << mode;
        EXPECT_EQ(state.CountedMode(), mode);
        // While one pane is maximised the count is still that of the saved mode, so code that
        // walks the panes does not lose the hidden ones.
        EXPECT_EQ(state.WndCount(), PaneCount(mode)) << mode;
        // The second toggle restores whatever pane number it is given; 5 differs from the selected
        // 3 to show that it is ignored.
        EXPECT_EQ(state.ToggleMaximised(5), mode);
        EXPECT_EQ(state.Selected(), 3) << "the restore keeps the selection, mode " << mode;
        EXPECT_EQ(state.WndCount(), PaneCount(mode)) << mode;
    }
}

}  // namespace layout_modes_test
