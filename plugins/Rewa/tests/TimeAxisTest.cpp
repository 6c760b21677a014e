/*
 * Checks the arithmetic that turns pixels into times and back, and the drawing geometry built on
 * it. The tests set a tick width and a start or centre time on the shared TimeAxisManager, then
 * read its times or pass it to the rewa functions that place ticks and segments. Labels and the
 * hover time are placed from plain coordinates, without the axis. Most expected numbers follow
 * from the seconds per tick divided by the tick width: level 5 has 7200 seconds a tick, so a tick
 * of 100 pixels gives 72 seconds a pixel.
 */
#include <gtest/gtest.h>

#include "Platform/Ui/Geometry.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"
#include "plugins/Rewa/Records/AxisGeometry.h"

namespace rewa_time_axis_test {

// Hovers are kept as a list and not as a last value, so that a report of 0 seconds can be told
// from no report.
class CountingListener : public ITimeAxisProc {
public:
    void OnTimeAxisChanged() override { ++changes; }
    void OnTimeAxisHover(int seconds) override { hovers.push_back(seconds); }
    int changes = 0;
    std::vector<int> hovers;
};

class TimeAxisTest : public ::testing::Test {
protected:
    // The axis is one object for the whole process. What an earlier test left is reset before this
    // test's listener is attached.
    void SetUp() override {
        axis_.Reset();
        axis_.SetTimeAxisProc(&listener_);
    }
    // The axis outlives the fixture and its listener, so it is reset before they go.
    void TearDown() override { axis_.Reset(); }
    TimeAxisManager& axis_ = *TimeAxisManager::GetInstance();
    CountingListener listener_;
};

TEST_F(TimeAxisTest, HoverReportsTheSecondsOfAPixelAndNothingAtOrLeftOfTheEdge) {
    axis_.SetTickWidth(100.0f);
    ASSERT_EQ(axis_.GetZoomLevel(), 5);
    // At 72 seconds a pixel, 10 pixels give 720. Pixel -3 gives 0 and not -216, and it is still
    // reported once.
    for (const auto& [pixels, seconds] : {std::pair{1, 72}, {0, 0}, {-3, 0}, {10, 720}}) {
        listener_.hovers.clear();
        axis_.NotifyHover(pixels);
        ASSERT_EQ(listener_.hovers.size(), 1u);
        EXPECT_EQ(listener_.hovers[0], seconds) << pixels;
    }
}

TEST_F(TimeAxisTest, BeforeTheScaleIsSizedNothingMoves) {
    axis_.SetStartTime(1000);
    // No tick width has been set yet, so both conversions give 0 instead of dividing by it, and a
    // move leaves the start alone.
    EXPECT_EQ(axis_.PixelsToSeconds(50.0f), 0);
    axis_.MoveByPixels(50);
    EXPECT_EQ(axis_.GetStartTime(), 1000u);
    EXPECT_EQ(axis_.SecondsToPixels(3600), 0.0f);
}

TEST_F(TimeAxisTest, ZoomAtTheEndsChangesNothingAndNotifiesNobody) {
    axis_.SetStartTime(36000);
    // After the reset the level is 5, the widest, so there is nothing to zoom out to; level 1,
    // with 300 seconds a tick, is the other end.
    EXPECT_FALSE(axis_.ZoomOut());
    axis_.SetZoomLevel(1);
    EXPECT_FALSE(axis_.ZoomIn());
    // The count also shows that SetStartTime and SetZoomLevel don't notify; moving by steps and
    // zooms does, as the next test counts.
    EXPECT_EQ(listener_.changes, 0);
    EXPECT_EQ(axis_.GetStartTime(), 36000u);
    EXPECT_EQ(axis_.GetSecondsPerTick(), 300);
}

TEST_F(TimeAxisTest, StepsAndZoomsUndoExactly) {
    // A width that doesn't divide evenly, so that a rounding error piling up over the steps and
    // zooms would show in the start time.
    axis_.SetTickWidth(83.3f);
    axis_.SetCentreTime(1367913600);
    const uint32_t start = axis_.GetStartTime();
    axis_.StepBackward();
    axis_.StepForward();
    EXPECT_EQ(axis_.GetStartTime(), start);
    for (int level = 5; level > 1; --level) ASSERT_TRUE(axis_.ZoomIn());
    EXPECT_EQ(axis_.GetSecondsPerTick(), 300);
    EXPECT_EQ(axis_.GetCentreTime(), 1367913600u);
    for (int level = 1; level < 5; ++level) ASSERT_TRUE(axis_.ZoomOut());
    EXPECT_EQ(axis_.GetStartTime(), start);
    // Two steps, four zooms in and four out make 10; setting the width and the centre adds none.
    EXPECT_EQ(listener_.changes, 10);
}

TEST_F(TimeAxisTest, ALevelOutsideTheTableKeepsTheSecondsPerTick) {
    axis_.SetZoomLevel(3);
    axis_.SetZoomLevel(9);
    // The level itself is stored unchecked. Only the 1800 seconds a tick of level 3 stay in force.
    EXPECT_EQ(axis_.GetZoomLevel(), 9);
    EXPECT_EQ(axis_.GetSecondsPerTick(), 1800);
}

TEST_F(TimeAxisTest, DragRightMovesTheViewToEarlierTimes) {
    axis_.SetTickWidth(100.0f);
    axis_.SetStartTime(100000);
    axis_.MoveByPixels(-10);
    // 10 pixels at 72 seconds each are 720 seconds; a negative distance goes back in time.
    EXPECT_EQ(axis_.GetStartTime(), 100000u - 720u);
}

// A scale of 260 pixels: tick width 20; ticks from the margin to 250, none beyond.
TEST_F(TimeAxisTest, ScaleTicksStopAtTheLastXNotBeyondTheMargin) {
    axis_.SetTickWidth((260.0f - 20.0f) / 12.0f);
    EXPECT_FLOAT_EQ(axis_.GetTickWidth(), 20.0f);
    const auto ticks = rewa::ScaleTicks(axis_, CRect(0, 0, 260, 30), 10);
    // Twelve tick widths give 13 ticks, as both ends are drawn: 10 + 12 × 20 = 250.
    ASSERT_EQ(ticks.size(), 13u);
    EXPECT_EQ(ticks.front().x, 10);
    EXPECT_EQ(ticks.back().x, 250);
}

TEST_F(TimeAxisTest, FirstTickFallsOnAWholeMultipleOfTheTick) {
    axis_.SetTickWidth(20.0f);
    axis_.SetStartTime(6 * 3600 + 10 * 60);
    // The view starts at 6:10. At level 3 a tick is 30 minutes, so the first falls on 6:30; at
    // level 5 it is two hours, so the first is 8:00.
    for (const auto& [level, first] : {std::pair{3, 6 * 3600 + 30 * 60}, {5, 8 * 3600}}) {
        axis_.SetZoomLevel(level);
        const auto ticks = rewa::ScaleTicks(axis_, CRect(0, 0, 260, 30), 10);
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front().time, static_cast<uint32_t>(first)) << level;
    }
}

TEST_F(TimeAxisTest, ATickNarrowerThanAPixelDrawsNoTicks) {
    for (float w : {0.0f, 0.5f, -1.0f}) {
        axis_.SetTickWidth(w);
        EXPECT_TRUE(rewa::ScaleTicks(axis_, CRect(0, 0, 30, 30), 10).empty()) << w;
    }
}

// Labels 30 pixels wide on a scale of 260: centred on their ticks, the first and last kept
// whole four pixels inside the scale, none near the centre's date or the label before it.
TEST_F(TimeAxisTest, TickLabelsStayWholeAndClearOfTheDateAndEachOther) {
    const CRect client(0, 0, 260, 30);
    const CSize label(30, 12);
    const auto xs = [](std::initializer_list<int> list) {
        std::vector<rewa::ScaleTick> ticks;
        // The time is left at 0, as only x counts for placing a label.
        for (int x : list) ticks.push_back(rewa::ScaleTick{x, 0});
        return ticks;
    };
    // There is one box for each tick, and a dropped label leaves an empty box, so the indexes
    // still match the ticks.
    const std::vector<CRect> edge =
        rewa::ScaleLabelBoxes(xs({10, 130, 250}), label, 12, client, {});
    ASSERT_EQ(edge.size(), 3u);
    // Centred on 10, the label would run from -5 to 25, so it is moved to 4. The one at 250 would
    // end at 265 and is moved to end at 256.
    EXPECT_EQ(edge[0], CRect(4, 12, 34, 24)) << "the first kept inside the left edge";
    EXPECT_EQ(edge[1], CRect(115, 12, 145, 24));
    EXPECT_EQ(edge[2], CRect(226, 12, 256, 24)) << "the last kept whole";

    const std::vector<CRect> dated =
        rewa::ScaleLabelBoxes(xs({50, 130, 210}), label, 12, client, {CRect(80, 0, 180, 15)});
    EXPECT_FALSE(dated[0].IsRectEmpty());
    // Its box, 115 to 145 and from row 12, meets the date, which reaches down to row 15. The
    // neighbours end at 65 and begin at 195, clear of it.
    EXPECT_TRUE(dated[1].IsRectEmpty()) << "under the date";
    EXPECT_FALSE(dated[2].IsRectEmpty());

    const std::vector<CRect> dense =
        rewa::ScaleLabelBoxes(xs({40, 60, 80, 100}), label, 12, client, {});
    EXPECT_FALSE(dense[0].IsRectEmpty());
    EXPECT_TRUE(dense[1].IsRectEmpty()) << "over the label before";
    // A label is compared with the last one kept, not the last one tried: 80 gives 65 to 95, which
    // meets the dropped 45 to 75 but not the kept 25 to 55.
    EXPECT_FALSE(dense[2].IsRectEmpty());
    EXPECT_TRUE(dense[3].IsRectEmpty());
}

// The hover time (50 wide) in the labels' row of a scale of 400 with the date at 150..250:
// centred on the pointer away from the date, beside the date on the pointer's side near it.
TEST_F(TimeAxisTest, TheHoverTimeMovesBesideTheDate) {
    const CRect client(0, 0, 400, 30), date(150, 0, 250, 17);
    const CSize hover(50, 14);
    const struct {
        int x;
        long left;
    } cases[] = {{60, 35}, {170, 96}, {200, 254}, {230, 254}, {380, 346}};
    for (const auto& c : cases)
        EXPECT_EQ(rewa::ScaleHoverBox(c.x, hover, 11, client, date).left, c.left) << c.x;
    // Only 20 pixels are free on each side of this date, too few for a box of 50, so the centred
    // box is used although it covers the date.
    EXPECT_EQ(rewa::ScaleHoverBox(170, hover, 11, CRect(0, 0, 260, 30), CRect(20, 0, 240, 17)),
              rewa::ScaleTextBox(170, hover, 11, CRect(0, 0, 260, 30)))
        << "no room beside the date: where it was";
}

// Offsets are signed so that a case can begin before the axis; left and right count only where
// drawn is true.
struct SegmentCase {
    const char* name;
    int64_t start, end;  // from the axis start
    bool drawn;
    long left, right;
};

// Area 100..400 (300 pixels); 12 ticks of 25 pixels at 7200 s: 288 s a pixel.
TEST_F(TimeAxisTest, SegmentsAreClippedToTheTimeArea) {
    axis_.SetTickWidth(25.0f);
    const uint32_t s = 1367884800;
    axis_.SetStartTime(s);
    const CRect area(100, 5, 400, 20);
    const SegmentCase cases[] = {
        {"inside", 2880, 5760, true, 110, 120},
        {"starts before the axis", -5000, 2880, true, 100, 110},
        {"ends at the axis start", -5000, 0, false, 0, 0},
        {"starts right of the area", 300 * 288 + 288, 400 * 288, false, 0, 0},
        {"covers the view", -100, 500 * 288, true, 100, 400},
        {"one pixel", 2880, 2880, true, 110, 111},
        {"within one pixel", 2880 + 100, 2880 + 200, true, 110, 111},
        {"ending within the first pixel", -5000, 100, true, 100, 101},
        {"ending before it starts", 5760, 2880, false, 0, 0},
    };
    for (const SegmentCase& c : cases) {
        CRect r;
        const bool drawn = rewa::SegmentRect(axis_, static_cast<uint32_t>(s + c.start),
                                             static_cast<uint32_t>(s + c.end), area, &r);
        EXPECT_EQ(drawn, c.drawn) << c.name;
        // A wrong answer has been reported above; without a drawn segment there are no edges to
        // compare.
        if (!drawn || !c.drawn) continue;
        EXPECT_EQ(r.left, c.left) << c.name;
        EXPECT_EQ(r.right, c.right) << c.name;
        EXPECT_EQ(r.top, 5) << c.name;
        EXPECT_EQ(r.bottom, 20) << c.name;
    }
}

TEST_F(TimeAxisTest, TheSliderTimeAreaLeavesTheMarginsAndFivePixels) {
    const CRect area = rewa::SliderTimeArea(CRect(0, 0, 800, 25), 98, 87);
    // The five pixels come off the top and bottom: a slider 25 high leaves rows 5 to 20.
    EXPECT_EQ(area, CRect(98, 5, 733, 20));
}

}  // namespace rewa_time_axis_test
