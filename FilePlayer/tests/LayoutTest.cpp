// Where the video area and the main window put their children, as tables.
#include <gtest/gtest.h>

#include "FilePlayer/MainLayout.h"
#include "FilePlayer/Video/BarLayout.h"
#include "FilePlayer/Video/VideoLayout.h"

namespace spooletest {
namespace {

using spoolet::ComputeVideoLayout;

// Compares the layout functions with rectangles worked out beforehand, so no window has to be
// made. The functions take a size and a few flags and return the places of the children, which
// makes each expected table a plain statement of the rules: remainders, insets, shared places and
// hidden parts.
TEST(VideoLayout, ThreeByThreeOnAThousandBySixHundredSharesTheRemainder) {
    const auto r = ComputeVideoLayout(3, 1, 1000, 600);
    // Before the one-pixel inset: x 0-333, 333-666, 666-1000, rows 200 high.
    EXPECT_EQ(r[0], CRect(1, 1, 332, 199));
    EXPECT_EQ(r[1], CRect(334, 1, 665, 199));
    // The last column takes the spare pixel: 334 wide before the inset against 333 for the others,
    // 332 against 331 after it.
    EXPECT_EQ(r[2], CRect(667, 1, 999, 199));
    EXPECT_EQ(r[3], CRect(1, 201, 332, 399));
    EXPECT_EQ(r[8], CRect(667, 401, 999, 599));
    // The result has sixteen places whatever the grid; those not in use are empty rectangles
    // rather than left out.
    for (int i = 9; i < 16; ++i) EXPECT_TRUE(r[static_cast<size_t>(i)].IsRectEmpty()) << i;
}

TEST(VideoLayout, GridsAndTheSingleWindow) {
    struct Case {
        int layout;
        int current;
        int shown;
    };
    // Layouts 1, 2 and 4 show a square of that many windows a side. Layout 11 shows the current
    // window alone, and 0 and 5, which are no layouts, show none.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 3, 4}, Case{4, 9, 16}, Case{11, 7, 1},
                          Case{0, 1, 0}, Case{5, 1, 0}}) {
        const auto r = ComputeVideoLayout(c.layout, c.current, 800, 800);
        int shown = 0;
        for (const CRect& rect : r) shown += rect.IsRectEmpty() ? 0 : 1;
        EXPECT_EQ(shown, c.shown) << c.layout;
    }
    // Window 7 keeps its own index, 6, when it fills the area alone.
    EXPECT_EQ(ComputeVideoLayout(11, 7, 800, 600)[6], CRect(1, 1, 799, 599));
}

TEST(MainLayout, TheListIs251WideAndTheViewFollowsTheFlags) {
    const CRect client(0, 0, 1344, 756);
    const auto normal = spoolet::ComputeMainLayout(client, false, false);
    EXPECT_EQ(normal.list, CRect(0, 36, 251, 756));
    EXPECT_EQ(normal.splitter, CRect(251, 36, 253, 756));
    EXPECT_EQ(normal.view, CRect(253, 36, 1344, 756));
    EXPECT_EQ(normal.splitterMin, 200);
    // The upper limit leaves 400 pixels to the right of the splitter: 1344 less 400 is 944.
    EXPECT_EQ(normal.splitterMax, 944);
    EXPECT_EQ(normal.menu, CRect(1240, 1, 1265, 26));
    EXPECT_EQ(normal.close, CRect(1318, 1, 1343, 26));
    EXPECT_EQ(spoolet::ComputeMainLayout(client, true, false).view, client);
    EXPECT_EQ(spoolet::ComputeMainLayout(client, false, true).view, CRect(0, 46, 1344, 756));
    // With both flags set the second one decides: the view starts at 46 instead of covering the
    // whole client area.
    EXPECT_EQ(spoolet::ComputeMainLayout(client, true, true).view, CRect(0, 46, 1344, 756));
}

TEST(BarLayout, TheControlBarsButtonsStandAroundItsCentre) {
    // Half 37, centre 500.
    const auto places = spoolet::ComputeControlBarLayout(CRect(0, 0, 1000, 75));
    // Order counts as well as position, since the whole list is compared. 3003 and 3009 share a
    // place, as do 3010 and 3011.
    const spoolet::BarPlaces expected{
        {0, CRect(10, 12, 990, 17)},       {3006, CRect(397, 38, 427, 68)},
        {3005, CRect(428, 38, 458, 68)},   {3003, CRect(459, 25, 509, 75)},
        {3009, CRect(459, 25, 509, 75)},   {3004, CRect(510, 38, 540, 68)},
        {3001, CRect(541, 38, 571, 68)},   {3002, CRect(572, 38, 602, 68)},
        {3007, CRect(603, 38, 633, 68)},   {3008, CRect(950, 35, 980, 65)},
        {3010, CRect(20, 35, 50, 65)},     {3011, CRect(20, 35, 50, 65)}};
    EXPECT_EQ(places, expected);
    // An odd height and width: both halves cut down.
    const auto odd = spoolet::ComputeControlBarLayout(CRect(0, 0, 801, 75));
    // Entry 3 is button 3003. Half of 801 is cut to 400, and the button starts 41 left of it, at
    // 359, just as 459 is 41 left of 500.
    EXPECT_EQ(odd[3].second, CRect(359, 25, 409, 75));
}

TEST(BarLayout, TheToolBarsButtonsCountFromTheRightEdge) {
    const auto places = spoolet::ComputeToolBarLayout(CRect(0, 0, 900, 36));
    // The last button ends one pixel short of the edge, at 899, and the places step left by 31:
    // 869, 838, 807, 776, 745. 3004 and 3006 share one.
    const spoolet::BarPlaces expected{
        {3001, CRect(745, 1, 775, 31)}, {3002, CRect(776, 1, 806, 31)},
        {3003, CRect(807, 1, 837, 31)}, {3004, CRect(838, 1, 868, 31)},
        {3006, CRect(838, 1, 868, 31)}, {3005, CRect(869, 1, 899, 31)},
        {3007, CRect(5, 10, 300, 34)}};
    EXPECT_EQ(places, expected);
}

}  // namespace
}  // namespace spooletest
