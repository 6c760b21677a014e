/*
 * Tests a draggable bar between two panes inside a popup owner. The owner keeps the WM_NOTIFY
 * record sent for a drag, and the tests compare its delta with the place the bar has moved to.
 * Positions in the tests are client coordinates of the owner, so the fixture converts between
 * these and widget or screen positions.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/SplitterControl.h"

using uitest::RecordingWnd;

namespace splitter_control_test {

class SplitterControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner_.CreatePopup(CRect(200, 100, 700, 600)));
        owner_.ShowWindow(SW_SHOW);
        owner_.onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            // The record lives during the notification only: keep a copy.
            if (message == WM_NOTIFY)
                notify_ = *reinterpret_cast<const CSplitterControl::Notify*>(lParam);
        };
    }
    // A press on the bar, a move to (x, y) of the owner's client area, a release there.
    void Drag(CSplitterControl& bar, std::optional<CPoint> to) {
        QWidget* w = bar.GetQWidget();
        // The middle of a bar 5 thick, so the bar's centre ends up where the pointer is released,
        // unless the range stops it.
        const QPoint press(2, 2);
        if (!to) {
            kvtest::Click(w, press);
            return;
        }
        const QPoint at = w->mapFromGlobal(owner_.GetQWidget()->mapToGlobal(QPoint(to->x, to->y)));
        kvtest::Drag(w, press, at);
    }
    CRect BarRect(CSplitterControl& bar) {
        CRect rect;
        bar.GetWindowRect(&rect);
        owner_.ScreenToClient(&rect);
        return rect;
    }
    RecordingWnd owner_;
    std::optional<CSplitterControl::Notify> notify_;
};

// Asked for 3 wide, the bar becomes 5 wide from the same left edge. Its centre, (100 + 105) / 2 =
// 102, is both ends of the starting range, so a drag moves nothing but still sends a notification.
TEST_F(SplitterControlTest, VerticalBarStaysUntilItsRangeIsWidened) {
    CSplitterControl bar;
    ASSERT_TRUE(bar.Create(&owner_, CRect(100, 0, 103, 400)));
    EXPECT_EQ(bar.GetKind(), CSplitterControl::kVertical);
    EXPECT_EQ(bar.GetDlgCtrlID(), 20000);
    EXPECT_EQ(BarRect(bar), CRect(100, 0, 105, 400));
    EXPECT_EQ(bar.GetMinimum(), 102);
    EXPECT_EQ(bar.GetMaximum(), 102);

    Drag(bar, CPoint(300, 200));
    ASSERT_TRUE(notify_);
    EXPECT_EQ(notify_->delta, 0);
    EXPECT_EQ(notify_->hdr.code, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(notify_->hdr.idFrom, 20000u);
    EXPECT_EQ(notify_->hdr.hwndFrom, bar.GetSafeHwnd());
    EXPECT_EQ(BarRect(bar), CRect(100, 0, 105, 400));
    EXPECT_FALSE(bar.IsPressed());
}

TEST_F(SplitterControlTest, DragIsClampedToTheRangeAndReportsTheDelta) {
    CSplitterControl bar;
    ASSERT_TRUE(bar.Create(&owner_, CRect(100, 0, 103, 400)));
    bar.SetRange(50, 300);
    struct Case {
        int x;
        int centre;
    };
    // Each case starts where the last one ended: 102 to 50 gives -52, 50 to 300 gives 250, 300 to
    // 180 gives -120. The first two targets lie outside the range and stop at its ends.
    for (const Case c : {Case{20, 50}, Case{400, 300}, Case{180, 180}}) {
        const int start = (BarRect(bar).left + BarRect(bar).right) / 2;
        notify_.reset();
        Drag(bar, CPoint(c.x, 200));
        ASSERT_TRUE(notify_) << c.x;
        EXPECT_EQ(notify_->delta, c.centre - start) << c.x;
        const CRect rect = BarRect(bar);
        EXPECT_EQ((rect.left + rect.right) / 2, c.centre) << c.x;
        EXPECT_EQ(rect.Width(), 5);
    }
    notify_.reset();
    Drag(bar, std::nullopt);
    ASSERT_TRUE(notify_);
    EXPECT_EQ(notify_->delta, 0);
}

TEST_F(SplitterControlTest, HorizontalBarMovesUpAndDown) {
    CSplitterControl bar;
    ASSERT_TRUE(bar.Create(&owner_, CRect(0, 100, 400, 103)));
    EXPECT_EQ(bar.GetKind(), CSplitterControl::kHorizontal);
    EXPECT_EQ(BarRect(bar), CRect(0, 100, 400, 105));
    bar.SetRange(60, 200);
    // Only y counts for a bar that is wider than tall: the centre goes from 102 to 150, so the top
    // moves from 100 to 148.
    Drag(bar, CPoint(390, 150));
    ASSERT_TRUE(notify_);
    EXPECT_EQ(notify_->delta, 150 - 102);
    EXPECT_EQ(BarRect(bar), CRect(0, 148, 400, 153));
}

TEST_F(SplitterControlTest, PanesBesideTheBarAreResized) {
    RecordingWnd left, right;
    ASSERT_TRUE(left.CreateChild(&owner_, CRect(0, 0, 100, 400), 1));
    ASSERT_TRUE(right.CreateChild(&owner_, CRect(105, 0, 300, 400), 2));
    // The same shift with opposite signs keeps the gap of 5 for the bar: the left pane grows to
    // 120 with its left edge fixed, and the right one shrinks to start at 125 with its right edge
    // fixed.
    CSplitterControl::ResizeWindowWidth(&left, 20, CSplitterControl::kAlignLeft);
    CSplitterControl::ResizeWindowWidth(&right, -20, CSplitterControl::kAlignRight);
    CRect rect;
    left.GetWindowRect(&rect);
    owner_.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 120, 400));
    right.GetWindowRect(&rect);
    owner_.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(125, 0, 300, 400));
}

}  // namespace splitter_control_test
