/*
 * Checks two message windows that close themselves, using a clock the tests move by hand and a
 * scripted cursor and taskbar. Each fixture creates its window in SetUp; a test then calls
 * ShowTip, moves time with Advance and reads back position, text, visibility or alpha. The info
 * tip has a repeating close check that the cursor can hold off. The operate tip fades in fixed
 * steps, which the mouse can interrupt. Both windows are destroyed before the base fixture is torn
 * down.
 */
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kv_tipstest {

class InfoTipTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(tip_.CreateTip(nullptr));
    }
    void TearDown() override {
        tip_.DestroyWindow();
        KitTest::TearDown();
    }
    CPoint Where() {
        CRect rect;
        tip_.GetWindowRect(&rect);
        return rect.TopLeft();
    }
    CDlgCommonInfoTip tip_{nullptr};
};

TEST_F(InfoTipTest, StandsAboveOrBesideTheTaskbar) {
    struct Case {
        RECT bar;
        CPoint at;
    };
    // The tip is 260 x 176 on a 1920 x 1080 screen. A bar at the bottom gives x = 1920 - 260 =
    // 1660 and y = 1040 - 176 = 864; a bar on the right gives x = 1860 - 260 = 1600. A bar at the
    // top, or an empty rectangle, leaves the bottom right corner with y = 1080 - 176 = 904.
    for (const Case& c :
         {Case{RECT{0, 1040, 1920, 1080}, CPoint(1660, 864)},
          Case{RECT{1860, 0, 1920, 1080}, CPoint(1600, 904)},
          Case{RECT{0, 0, 1920, 40}, CPoint(1660, 904)}, Case{RECT{}, CPoint(1660, 904)}}) {
        taskbar_ = c.bar;
        // A tip that is still shown keeps its place on the next ShowTip, so it has to be closed
        // before each case for the new bar to count.
        tip_.ShowWindow(SW_HIDE);
        tip_.OnCancel();
        tip_.ShowTip("抓图成功");
        EXPECT_EQ(Where(), c.at) << c.bar.left << "," << c.bar.top;
        EXPECT_TRUE(tip_.IsWindowVisible());
    }
    CRect client;
    tip_.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(260, 176));
}

TEST_F(InfoTipTest, StaysUnderTheCursorAndClosesOnTheFirstTickWithoutIt) {
    tip_.ShowTip("录像已保存");
    const CPoint at = Where();
    // 100 pixels in from the corner lies inside the 260 x 176 window, so each tick finds the
    // cursor on the tip and leaves it open.
    cursor_ = POINT{at.x + 100, at.y + 100};
    for (int tick = 0; tick < 3; ++tick) {
        Advance(CDlgInfoTip::kAutoCloseMs);
        EXPECT_TRUE(tip_.IsWindowVisible()) << tick;
    }
    // One pixel left of the window counts as off it, but the close still waits for the next tick.
    cursor_ = POINT{at.x - 1, at.y + 100};
    Advance(CDlgInfoTip::kAutoCloseMs - 1);
    EXPECT_TRUE(tip_.IsWindowVisible());
    Advance(1);
    EXPECT_FALSE(tip_.IsWindowVisible());
    EXPECT_FALSE(tip_.IsShown());
}

TEST_F(InfoTipTest, ShownAgainOnlyChangesTheText) {
    tip_.ShowTip("第一条");
    const CPoint at = Where();
    cursor_ = POINT{0, 0};
    Advance(3000);
    // A new placement would use this bar and give y = 1000 - 176 = 824; the unchanged corner shows
    // that the second call does not place the tip.
    taskbar_ = RECT{0, 1000, 1920, 1080};
    tip_.ShowTip("第二条");
    EXPECT_EQ(tip_.GetText(), "第二条");
    EXPECT_EQ(Where(), at);
    // The first showing's timer: five seconds after it, not after the second.
    Advance(2000);
    EXPECT_FALSE(tip_.IsWindowVisible());
}

TEST_F(InfoTipTest, CloseButtonAndEscapeHideIt) {
    tip_.ShowTip("提示");
    auto* close = dynamic_cast<CPngButton*>(tip_.GetDlgItem(IDCANCEL));
    ASSERT_NE(close, nullptr);
    CRect rect;
    close->GetWindowRect(&rect);
    tip_.ScreenToClient(&rect);
    // An 11 x 11 button, 3 pixels from the top and, with a client width of 260, 3 pixels from the
    // right edge.
    EXPECT_EQ(rect, CRect(246, 3, 257, 14));
    close->click();
    EXPECT_FALSE(tip_.IsWindowVisible());
    EXPECT_FALSE(tip_.IsShown());
    // Shown again after closing: placed and timed anew.
    tip_.ShowTip("提示");
    EXPECT_TRUE(tip_.IsShown());
    EXPECT_TRUE(tip_.IsWindowVisible());
}

TEST_F(InfoTipTest, TextStandsInTheMiddleBand) {
    CWnd* text = tip_.GetDlgItem(CDlgCommonInfoTip::kTextId);
    ASSERT_NE(text, nullptr);
    CRect rect;
    text->GetWindowRect(&rect);
    tip_.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 63, 250, 123));
}

class OperateTipTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(tip_.CreateTip(skin_, nullptr));
    }
    void TearDown() override {
        tip_.DestroyWindow();
        KitTest::TearDown();
    }
    int Alpha() const { return tip_.GetLayeredAlpha(); }
    CDlgOperateTip tip_;
};

TEST_F(OperateTipTest, CoversTheMiddleOfTheWorkArea) {
    tip_.ShowTip("正在请求回放操作，请稍候再操作");
    CRect rect;
    tip_.GetWindowRect(&rect);
    // 320 x 80 around the point (960, 520), the middle of a work area of 1920 x 1040.
    EXPECT_EQ(rect, CRect(800, 480, 1120, 560));
    EXPECT_TRUE(tip_.IsWindowVisible());
    // The window is already visible but fully transparent; the first step raises the alpha.
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(OperateTipTest, FadesInHoldsAndFadesOut) {
    tip_.ShowTip("请选择监控点。");
    for (int step = 1; step <= CDlgOperateTip::kSteps; ++step) {
        Advance(CDlgOperateTip::kStepMs);
        EXPECT_EQ(Alpha(), 10 * step) << step;
    }
    // One more tick ends the fade-in; then 850 ms at full strength.
    Advance(CDlgOperateTip::kStepMs);
    Advance(CDlgOperateTip::kHoldMs - 1);
    // The last step gave 10 * kSteps, which is also 230, so the fade has 23 steps and stops short
    // of 255.
    EXPECT_EQ(Alpha(), 230);
    Advance(1);
    // The first step down gives 220 and the last one 0, with the window still visible. One more
    // tick is needed to hide it.
    for (int step = CDlgOperateTip::kSteps - 1; step >= 0; --step) {
        Advance(CDlgOperateTip::kStepMs);
        EXPECT_EQ(Alpha(), 10 * step) << step;
    }
    EXPECT_TRUE(tip_.IsWindowVisible());
    Advance(CDlgOperateTip::kStepMs);
    EXPECT_FALSE(tip_.IsWindowVisible());
}

TEST_F(OperateTipTest, TheCursorHoldsItOpaqueAndLeavingFadesItOut) {
    tip_.ShowTip("提示");
    Advance(5 * CDlgOperateTip::kStepMs);
    // Five steps have brought the alpha to 50; the move jumps it to 255 and stops the cycle.
    Mouse(tip_, QEvent::MouseMove, 50, 50);
    EXPECT_EQ(Alpha(), 255);
    Advance(10000);
    EXPECT_EQ(Alpha(), 255);
    EXPECT_TRUE(tip_.IsWindowVisible());
    // Over a child control the mouse is still on the tip.
    CRect rect;
    tip_.GetWindowRect(&rect);
    cursor_ = POINT{rect.left + 50, rect.top + 50};
    Leave(tip_);
    EXPECT_EQ(Alpha(), 255);
    Mouse(tip_, QEvent::MouseMove, 50, 50);
    cursor_ = POINT{rect.left - 5, rect.top};
    Leave(tip_);
    // A true leave drops the alpha from 255 to 230 and goes straight into the fade-out, without
    // the hold.
    EXPECT_EQ(Alpha(), 230);
    Advance(CDlgOperateTip::kStepMs);
    EXPECT_EQ(Alpha(), 220);
}

TEST_F(OperateTipTest, ShowingAgainRestartsTheCycle) {
    tip_.ShowTip("一");
    Advance(10 * CDlgOperateTip::kStepMs);
    EXPECT_EQ(Alpha(), 100);
    tip_.ShowTip("二");
    // The step goes back to 0, so the next tick gives 10 and not 110.
    EXPECT_EQ(tip_.GetAlphaStep(), 0);
    EXPECT_EQ(tip_.GetText(), "二");
    Advance(CDlgOperateTip::kStepMs);
    EXPECT_EQ(Alpha(), 10);
}

TEST_F(OperateTipTest, CloseButtonEndsItAtOnce) {
    tip_.ShowTip("提示");
    Advance(3 * CDlgOperateTip::kStepMs);
    auto* close = dynamic_cast<CPngButton*>(tip_.GetDlgItem(CDlgOperateTip::kCloseButtonId));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(tip_.IsWindowVisible());
    EXPECT_EQ(Alpha(), 0);
    Advance(5000);
    EXPECT_FALSE(tip_.IsWindowVisible());
}

}  // namespace kv_tipstest
