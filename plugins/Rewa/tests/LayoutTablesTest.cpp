// The places the playback page gives its pieces, as tables of rectangles.
#include <gtest/gtest.h>

#include "plugins/Rewa/Bars/BarLayout.h"
#include "plugins/Rewa/Grid/GridRects.h"
#include "plugins/Rewa/Hub/RecordSpan.h"
#include "plugins/Rewa/MainLayout.h"

namespace rewa_layout_test {

// Both modes share the tabs and the 230-pixel left column, followed by a gap of 3. Going from mode
// 1 to mode 2 makes the query panel 10 pixels lower in height, 140 to 130, and the record area 24
// higher, 133 to 157. The grid pays for the latter: its bottom moves from 613 to 589. In full
// screen the grid takes the whole client area in either mode.
TEST(MainLayoutTest, TabsAndBothModeTables) {
    const CRect client(0, 0, 1200, 800);
    const rewa::MainPlaces general = rewa::MainLayout(client, 1, false);
    EXPECT_EQ(general.tabs[0], CRect(50, 3, 140, 24));
    EXPECT_EQ(general.tabs[1], CRect(145, 3, 235, 24));
    EXPECT_EQ(general.tabs[2], CRect(240, 3, 330, 24));
    EXPECT_EQ(general.devicePanel, CRect(0, 24, 230, 657));
    EXPECT_EQ(general.query, CRect(0, 657, 230, 797));
    EXPECT_EQ(general.grid, CRect(233, 24, 1200, 613));
    EXPECT_EQ(general.ctrlBar, CRect(233, 615, 1200, 664));
    EXPECT_EQ(general.recordInfo, CRect(233, 664, 1200, 797));
    const rewa::MainPlaces labels = rewa::MainLayout(client, 2, false);
    EXPECT_EQ(labels.devicePanel, CRect(0, 24, 230, 667));
    EXPECT_EQ(labels.query, CRect(0, 667, 230, 797));
    EXPECT_EQ(labels.grid, CRect(233, 24, 1200, 589));
    EXPECT_EQ(labels.ctrlBar, CRect(233, 591, 1200, 640));
    EXPECT_EQ(labels.recordInfo, CRect(233, 640, 1200, 797));
    for (int mode : {1, 2})
        EXPECT_EQ(rewa::MainLayout(client, mode, true).grid, CRect(0, 0, 1200, 800)) << mode;
}

TEST(GridRectsTest, ColumnsOfAThousandAndOnePixels) {
    std::array<bool, rewa::kWindowCount> none{};
    // With the flags off, the slots come without an inset: 1001 / 3 gives steps of 333, and the
    // last column runs to 1001 so that no strip stays uncovered.
    const auto rects = rewa::GridRects(1001, 600, 3, 1, none);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rects[row * 3 + 0].left, 0);
        EXPECT_EQ(rects[row * 3 + 1].left, 333);
        EXPECT_EQ(rects[row * 3 + 2].left, 666);
        EXPECT_EQ(rects[row * 3 + 2].right, 1001);
    }
    EXPECT_EQ(rects[8].bottom, 600);
    EXPECT_TRUE(rects[9].IsRectEmpty());
    std::array<bool, rewa::kWindowCount> all;
    all.fill(true);
    // A set flag draws the slot in by one pixel on each side: 666 to 1001 becomes 667 to 1000, and
    // 0 to 200 becomes 1 to 199.
    EXPECT_EQ(rewa::GridRects(1001, 600, 3, 1, all)[2], CRect(667, 1, 1000, 199));
}

TEST(GridRectsTest, MaximisedAndUnknownLayouts) {
    std::array<bool, rewa::kWindowCount> all;
    all.fill(true);
    // Window 5 is the selected one and sits at index 4, as windows count from 1 and the array from
    // 0. The others get empty rectangles.
    const auto max = rewa::GridRects(800, 600, rewa::kMaximised, 5, all);
    for (int i = 0; i < rewa::kWindowCount; ++i)
        EXPECT_EQ(max[i], i == 4 ? CRect(1, 1, 799, 599) : CRect()) << i;
    for (const CRect& r : rewa::GridRects(800, 600, 7, 1, all)) EXPECT_TRUE(r.IsRectEmpty());
    // Layouts 1 to 4 hold the square of their number. The maximised layout 11 and unknown ones
    // report 0.
    const int counts[][2] = {{1, 1}, {2, 4}, {3, 9}, {4, 16}, {11, 0}, {0, 0}, {5, 0}};
    for (const auto& c : counts) EXPECT_EQ(rewa::WindowCountOf(c[0]), c[1]) << c[0];
    // The smallest square that holds the count is chosen: 5 windows need three by three, 10 need
    // four by four. A count of 0 falls back to two by two.
    const int layouts[][2] = {{0, 2}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {9, 3}, {10, 4}, {16, 4}};
    for (const auto& c : layouts) EXPECT_EQ(rewa::LayoutForCount(c[0]), c[1]) << c[0];
}

TEST(BarLayoutTest, ControlBarAtFiveHundredPixels) {
    const rewa::CtrlBarPlaces p = rewa::CtrlBarLayout(CRect(0, 0, 500, 49));
    EXPECT_EQ(p.layouts[0], CPoint(30, 5));
    EXPECT_EQ(p.layouts[3], CPoint(174, 5));
    EXPECT_EQ(p.stopAll, CPoint(225, 5));
    EXPECT_EQ(p.fullScreen, CPoint(273, 5));
    EXPECT_EQ(p.volume, CPoint(324, 5));
}

// 228 is the first width at which the right-hand group fits. One pixel less and the expand button
// stands in for it, 20 pixels from the right edge: 227 - 20 = 207.
TEST(BarLayoutTest, AFloatBarUnder228PixelsShowsTheExpandButton) {
    const rewa::FloatBarPlaces wide = rewa::FloatBarLayout(CRect(0, 0, 228, 28));
    EXPECT_TRUE(wide.rightGroupFits);
    EXPECT_EQ(wide.rightGroup[0], CPoint(151, 3));
    EXPECT_EQ(wide.faster, CPoint(114, 3));
    const rewa::FloatBarPlaces narrow = rewa::FloatBarLayout(CRect(0, 0, 227, 28));
    EXPECT_FALSE(narrow.rightGroupFits);
    EXPECT_EQ(narrow.expand, CPoint(207, 4));
    EXPECT_TRUE(rewa::FloatBarLayout(CRect()).empty);
}

TEST(RecordSpanTest, RecordsOutOfOrderSpanFromTheEarliestToTheLatest) {
    auto record = [](int startHour, int endHour) {
        KvDOMAIN::RecordInfo r;
        r.StartTime = HLV_DATA_TYPE::HLV_TIME{2024, 3, 5, startHour, 0, 0, 0};
        r.EndTime = HLV_DATA_TYPE::HLV_TIME{2024, 3, 5, endHour, 0, 0, 0};
        return r;
    };
    RecordSpanSeconds span;
    // The last record in the list ends at 10, but the span must reach 13, the latest end: 8 to 13
    // is 5 hours, with the centre 2.5 hours after the start.
    ASSERT_TRUE(SpanOfRecords({record(10, 11), record(8, 9), record(12, 13), record(9, 10)}, &span));
    EXPECT_EQ(span.end - span.start, 5 * 3600);
    EXPECT_EQ(span.Centre() - span.start, 5 * 1800);
    KvDOMAIN::RecordMark late, early;
    late.StartTime = "2024-03-05 12:00:00";
    late.EndTime = "2024-03-05 12:30:00";
    early.StartTime = "2024-03-05 08:00:00";
    early.EndTime = "2024-03-05 08:10:00";
    ASSERT_TRUE(SpanOfMarks({late, early}, &span));
    // Marks carry their times as text and follow the same rule: 08:00 to 12:30 is 4.5 hours.
    EXPECT_EQ(span.end - span.start, 4 * 3600 + 1800);
    // Without records there is no span to give, and the caller learns it from the result.
    EXPECT_FALSE(SpanOfRecords({}, &span));
}

}  // namespace rewa_layout_test
