/*
 * Checks when and where a tool tip shows and hides, with a scripted cursor and a clock moved by
 * hand. RelayMouseMove tells the tip about a move; timer checks then compare the cursor with what
 * they saw before and decide to show, keep or hide. Hiding does not make the window invisible but
 * shrinks it to one pixel, so the tests ask Hidden() and not IsWindowVisible(). Tools are numbered
 * in the order they were added, and -1 means that no tool is current.
 */
#include "UiKit/CustomToolTipPlain.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kv_tooltiptest {

// An owner window at (100, 100) with two child tools side by side and a rectangle tool.
class ToolTipTest : public kittest::KitTest {
protected:
    // On the screen the left tool covers (100, 100) to (200, 150) and the right one (200, 100) to
    // (300, 150). They become tools 0 and 1.
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(owner_.CreatePopup(CRect(100, 100, 500, 300)));
        owner_.ShowWindow(SW_SHOW);
        ASSERT_TRUE(left_.CreateChild(&owner_, CRect(0, 0, 100, 50), 1));
        ASSERT_TRUE(right_.CreateChild(&owner_, CRect(100, 0, 200, 50), 2));
        tip_ = std::make_unique<CustomToolTipPlain>(&owner_, false);
        tip_->AddTool(&left_, new TipDataPlain("左边", 0));
        tip_->AddTool(&right_, new TipDataPlain("右边", 0));
    }
    void TearDown() override {
        // The tip was built on &owner_, so it goes before that window is destroyed.
        tip_.reset();
        owner_.DestroyWindow();
        KitTest::TearDown();
    }
    // The mouse comes to rest at a screen point.
    void RestAt(long x, long y) {
        // The cursor is set before the relay, which reads it. Without the full rest period
        // afterwards no tip would show.
        cursor_ = POINT{x, y};
        tip_->RelayMouseMove();
        Advance(CustomToolTip::kRestMs);
    }
    CRect Where() const {
        CRect rect;
        tip_->GetWindowRect(&rect);
        return rect;
    }
    // A hidden tip is parked as a 1 x 1 window at (0, 10).
    bool Hidden() const { return Where() == CRect(0, 10, 1, 11); }

    uitest::RecordingWnd owner_, left_, right_;
    std::unique_ptr<CustomToolTipPlain> tip_;
};

TEST_F(ToolTipTest, ShowsAHundredMillisecondsAfterTheMouseRests) {
    cursor_ = POINT{150, 120};
    tip_->RelayMouseMove();
    EXPECT_TRUE(tip_->IsWindowVisible());  // the first move makes the window visible, hidden
    EXPECT_TRUE(Hidden());
    Advance(CustomToolTip::kRestMs - 1);
    EXPECT_EQ(tip_->GetCurrentTool(), -1);
    Advance(1);
    EXPECT_EQ(tip_->GetCurrentTool(), 0);
    EXPECT_TRUE(tip_->IsShowing());
    // The tip stands 15 pixels right of and below the cursor: 150 + 15 and 120 + 15.
    EXPECT_EQ(Where().TopLeft(), CPoint(165, 135));
    EXPECT_EQ(Where().Size(), CSize(tip_->GetTipWidth(), tip_->GetTipHeight()));
}

TEST_F(ToolTipTest, AMovingMouseShowsNothing) {
    cursor_ = POINT{150, 120};
    tip_->RelayMouseMove();
    Advance(50);
    cursor_ = POINT{152, 121};  // moved, and no relayed move yet: the check finds it elsewhere
    Advance(50);
    EXPECT_EQ(tip_->GetCurrentTool(), -1);
}

TEST_F(ToolTipTest, NearTheEdgesTheTipStandsLeftOfOrAboveTheCursor) {
    // On so small a screen a tip starting at (165, 135) would have just 15 x 5 pixels of room, so
    // it flips to the other side of the cursor in both directions, with the same gap of 15.
    screen_ = SIZE{180, 140};
    RestAt(150, 120);
    const CSize size = Where().Size();
    EXPECT_EQ(Where().TopLeft(), CPoint(150 - size.cx - 15, 120 - size.cy - 15));
}

TEST_F(ToolTipTest, PlacedAtTheToolItStandsUnderIt) {
    tip_->SetPlaceAtTool(true);
    RestAt(150, 120);
    // The tool's lower edge is at 100 + 50 = 150 on the screen and the tip starts 2 pixels below
    // it; its x is 20 pixels in from the tool's left edge. The cursor's offset of 15 plays no
    // part.
    EXPECT_EQ(Where().TopLeft(), CPoint(120, 152));
}

TEST_F(ToolTipTest, LeavingHidesItAtTheSecondCheck) {
    RestAt(150, 120);
    cursor_ = POINT{700, 700};
    Advance(CustomToolTip::kHideCheckMs);
    // The first check after the cursor has left still keeps the tip; a second one in a row hides
    // it.
    EXPECT_FALSE(Hidden());
    EXPECT_TRUE(tip_->IsShowing());
    Advance(CustomToolTip::kHideCheckMs);
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(tip_->GetCurrentTool(), -1);
}

// Two buttons side by side with their own tips, as on a float bar: the mouse goes from one to
// the other, and only the tip of the button under it stands on the screen.
TEST_F(ToolTipTest, ATipThatShowsPutsAwayTheTipOfAnotherTool) {
    uitest::RecordingWnd third;
    ASSERT_TRUE(third.CreateChild(&owner_, CRect(200, 0, 300, 50), 3));
    // Declared after its tool, so it is destroyed before it, and both go before TearDown destroys
    // the owner.
    CustomToolTipPlain other(&owner_, false);
    other.AddTool(&third, new TipDataPlain("快进", 0));
    RestAt(150, 120);
    ASSERT_TRUE(tip_->IsShowing());
    cursor_ = POINT{350, 120};
    // Only the other tip hears of this move. The first one has to disappear because the other
    // shows, not because a move was relayed to it.
    other.RelayMouseMove();
    Advance(CustomToolTip::kRestMs);
    EXPECT_TRUE(other.IsShowing());
    EXPECT_FALSE(tip_->IsShowing());
    EXPECT_TRUE(Hidden());
}

TEST_F(ToolTipTest, AutoPopHidesARestingTipUntilTheMouseMoves) {
    tip_->SetAutoPopSeconds(5);
    RestAt(150, 120);
    Advance(4999);
    EXPECT_FALSE(Hidden());
    Advance(1);
    EXPECT_TRUE(Hidden());
    // Resting at the very same point does not bring the tip back, while a move of one pixel on the
    // same tool does.
    RestAt(150, 120);
    EXPECT_TRUE(Hidden());
    RestAt(151, 120);
    EXPECT_FALSE(Hidden());
    EXPECT_EQ(tip_->GetCurrentTool(), 0);
}

TEST_F(ToolTipTest, AMouseThatMovesOnTheToolPutsOffTheAutoPop) {
    tip_->SetAutoPopSeconds(5);
    RestAt(150, 120);
    Advance(4000);
    // Still on the left tool, but not relayed. The period would end 5000 ms after the showing; the
    // check at that moment sees the new position and the tip lasts until 10000 ms.
    cursor_ = POINT{155, 125};
    Advance(1000);  // the check finds it moved: it waits a whole period from there
    EXPECT_FALSE(Hidden());
    Advance(5000);
    EXPECT_TRUE(Hidden());
}

TEST_F(ToolTipTest, HidingFromTheOwnerLetsTheSameToolShowAgain) {
    RestAt(150, 120);
    tip_->HideTip();
    EXPECT_TRUE(Hidden());
    RestAt(151, 121);
    EXPECT_FALSE(Hidden());
    EXPECT_EQ(tip_->GetCurrentTool(), 0);
}

TEST_F(ToolTipTest, RestingOnAnotherToolShowsItsTipAtOnce) {
    RestAt(150, 120);
    // One rest period is enough to go from tool 0 to tool 1; the tip need not be hidden by the
    // leave checks first.
    RestAt(250, 120);
    EXPECT_EQ(tip_->GetCurrentTool(), 1);
    EXPECT_EQ(Where().TopLeft(), CPoint(265, 135));
}

TEST_F(ToolTipTest, RectangleToolsAndReplacedRecords) {
    // The rectangle is in the owner's client coordinates: the screen point (120, 220) is (20, 120)
    // there, which lies inside it.
    tip_->AddTool(CRect(0, 100, 50, 150), new TipDataPlain("区域", 0));
    tip_->AddTool(&left_, new TipDataPlain("新的", 0));
    // Adding the left window again replaces its record, so the tools are left, right and the
    // rectangle.
    EXPECT_EQ(tip_->GetToolCount(), 3);
    RestAt(120, 220);
    ASSERT_GE(tip_->GetCurrentTool(), 0);
    const auto* shown = dynamic_cast<const TipDataPlain*>(tip_->GetRecord(tip_->GetCurrentTool()));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "区域");
}

TEST_F(ToolTipTest, AnUnreadableCursorDoesNothing) {
    // With a readable cursor the first relayed move makes the window visible; here it must stop
    // before that.
    cursorReadable_ = false;
    tip_->RelayMouseMove();
    EXPECT_FALSE(tip_->IsWindowVisible());
    Advance(1000);
    EXPECT_EQ(tip_->GetCurrentTool(), -1);
}

TEST_F(ToolTipTest, LongTextsWrapInTheMaximumWidth) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "很长的提示 ";
    tip_->AddTool(&left_, new TipDataPlain(text, 0));
    RestAt(150, 120);
    // The width is bounded at 313 pixels, so sixty repeats can only fit by growing downwards, past
    // 42 pixels.
    EXPECT_LE(tip_->GetTipWidth(), 300 + 9 + 4);
    EXPECT_GT(tip_->GetTipHeight(), 3 * 14);
}

TEST_F(ToolTipTest, FadingTipGoesFromPaleToYellow) {
    auto fading = std::make_unique<CustomToolTipPlain>(&owner_, true);
    fading->AddTool(&left_, new TipDataPlain("渐显", 0));
    cursor_ = POINT{150, 120};
    fading->RelayMouseMove();
    Advance(CustomToolTip::kRestMs);
    // Asks for the picture at each call, so that it reads the colour of the current fade step and
    // not of an earlier picture.
    const auto corner = [&] {
        return uitest::PixelAt(fading->GetPicture()->Image().GetQImage(), 2, 2);
    };
    ASSERT_NE(fading->GetPicture(), nullptr);
    EXPECT_EQ(corner(), RGB(255, 254, 255));
    for (int tick = 0; tick < 11; ++tick) Advance(CustomToolTip::kFadeMs);
    // Ten steps of 0.1 sum to just under 1.0: blue 255 - 48 x 0.99... truncates to 207.
    EXPECT_EQ(corner(), RGB(255, 254, 207));
    fading.reset();
}

}  // namespace kv_tooltiptest
