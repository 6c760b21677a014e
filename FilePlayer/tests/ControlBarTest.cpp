// The control bar as a user meets it: its buttons clicked through the states of a window that
// plays ffmpeg-made files, the play-mode and view menus, the list toggle.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "UiKit/MenuCH.h"

namespace spooletest {

namespace {

using Bar = CDlgVideoControl;

// Clicks the buttons of the control bar in a working main window and compares the bar, its status
// text and the playback windows with what the click should leave. SetUp makes the window and keeps
// pointers to its bar and video area, which the tests share. Shown and Enabled turn the whole
// button range into id sets, so one comparison catches an extra button as well as a missing one. A
// test that opens a menu calls ChooseInMenu before the click, because the handler acts while the
// menu is up, and reads menuItems_ afterwards.
class ControlBarTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        MakeMain();
        // Both pointers are borrowed from the window made on the line before, so they must not be
        // used once that window is gone.
        bar_ = main_->View()->Control();
        area_ = main_->View()->Video();
    }
    // The buttons shown and the buttons enabled, by id.
    std::set<UINT> Shown() {
        // Walks the ids as numbers from the first to the last, which needs the button ids to stay
        // contiguous; a button given an id outside this range would go unnoticed.
        std::set<UINT> ids;
        for (UINT id = Bar::kFrameForwardId; id <= Bar::kShowListId; ++id)
            if (bar_->Button(id).IsWindowVisible()) ids.insert(id);
        return ids;
    }
    std::set<UINT> Enabled() {
        std::set<UINT> ids;
        for (UINT id = Bar::kFrameForwardId; id <= Bar::kShowListId; ++id)
            if (bar_->Button(id).IsWindowEnabled()) ids.insert(id);
        return ids;
    }
    std::string Status() { return main_->View()->Tool()->StatusText(); }
    // The texts of the next tracked menu with their ticks; the item at choose is clicked.
    void ChooseInMenu(int choose) {
        // Arms the handler and returns at once; the list is filled later, when a menu is tracked.
        // It is cleared first, so the texts of an earlier menu cannot mix with those of the next.
        kvui::test::SetMenuHandler([this, choose](CMenu& menu) {
            menuItems_.clear();
            int position = 0;
            for (const auto& item : dynamic_cast<CMenuCH&>(menu).Items()) {
                // The tick is asked of the menu by position, counted from 0 alongside the items,
                // because the loop's items supply just the text.
                const UINT state = menu.GetMenuState(static_cast<UINT>(position++), MF_BYPOSITION);
                menuItems_.emplace_back(item->text, (state & MF_CHECKED) != 0);
            }
            // The ticks are recorded before the click, so they show the state the user found, not
            // the one he chose. A negative number reads the menu without choosing.
            if (choose >= 0) uitest::PointMenuItem(menu, choose, true);
        });
    }
    CDlgVideoControl* bar_ = nullptr;
    CDlgVideo* area_ = nullptr;
    std::vector<std::pair<std::string, bool>> menuItems_;
};

// Nine of the eleven buttons. Pause and show-list are left out because play and hide-list stand in
// their places, and one of each pair is visible at a time.
const std::set<UINT> kAtRest{Bar::kFrameForwardId, Bar::kFastId, Bar::kPlayId, Bar::kStopId,
                             Bar::kFrameBackId, Bar::kSlowId, Bar::kModeId, Bar::kViewId,
                             Bar::kHideListId};
// Pause and show-list count as enabled here although they are hidden at rest: enabling and showing
// are checked as separate states.
const std::set<UINT> kIdleEnabled{Bar::kPlayId, Bar::kPauseId, Bar::kModeId, Bar::kViewId,
                                  Bar::kHideListId, Bar::kShowListId};

TEST_F(ControlBarTest, ButtonsAndStatusFollowTheSelectedWindowThroughItsStates) {
    const std::string a = Copy("a.mp4");
    // The file exists and has a playable extension, so its contents alone make playing fail.
    WriteFile("broken.mp4", "not a film at all");
    ShowList({a, dir_ + "broken.mp4"});
    std::set<UINT> playingShown = kAtRest;
    playingShown.erase(Bar::kPlayId);
    playingShown.insert(Bar::kPauseId);
    std::set<UINT> all;
    for (UINT id = Bar::kFrameForwardId; id <= Bar::kShowListId; ++id) all.insert(id);

    // Start.
    EXPECT_EQ(Shown(), kAtRest);
    EXPECT_EQ(Enabled(), kIdleEnabled);
    EXPECT_EQ(Status(), "准备就绪");
    // Playing.
    ClickRow(0);
    Press(bar_->Button(Bar::kPlayId));
    // Rows count from 0 and windows from 1, so row 0 plays in window 1. The test stops here if
    // nothing plays, as the later checks would mean nothing.
    ASSERT_EQ(area_->Window(1)->playing, 1);
    EXPECT_EQ(Shown(), playingShown);
    EXPECT_EQ(Enabled(), all);
    EXPECT_EQ(Status(), "播放 a.mp4");
    // Paused: stop, fast and slow stay as they were.
    Press(bar_->Button(Bar::kPauseId));
    EXPECT_EQ(area_->Window(1)->paused, 1);
    // Play is back in place of pause because it now serves to resume, while the full enabled set
    // stays.
    EXPECT_EQ(Shown(), kAtRest);
    EXPECT_EQ(Enabled(), all);
    EXPECT_EQ(Status(), "暂停 a.mp4");
    // Stopped.
    Press(bar_->Button(Bar::kStopId));
    EXPECT_EQ(area_->Window(1)->playing, 0);
    EXPECT_EQ(Shown(), kAtRest);
    EXPECT_EQ(Enabled(), kIdleEnabled);
    EXPECT_EQ(Status(), "准备就绪");
    // Failed.
    ClickRow(1);
    Press(bar_->Button(Bar::kPlayId));
    EXPECT_EQ(Shown(), kAtRest);
    EXPECT_EQ(Enabled(), kIdleEnabled);
    // The buttons look the same after a failure as after a stop, so the status text is what tells
    // the two apart.
    EXPECT_EQ(Status(), "播放失败");
    // Ended: played at x4 to its end.
    ClickRow(0);
    Press(bar_->Button(Bar::kPlayId));
    // Two presses double the speed twice, 1 to 2 to 4, which shortens the wait for the end of the
    // clip.
    Press(bar_->Button(Bar::kFastId));
    Press(bar_->Button(Bar::kFastId));
    ASSERT_TRUE(WaitFor([&] {
        // Pending Qt events are run on each poll, so work posted to this thread can go on while
        // the test waits.
        QCoreApplication::processEvents();
        return area_->Window(1)->ended == 1;
    }));
    EXPECT_EQ(Shown(), kAtRest);
    EXPECT_EQ(Enabled(), kIdleEnabled);
    EXPECT_EQ(Status(), "准备就绪");
}

TEST_F(ControlBarTest, SingleFrameButtonsAndTheSpeedLimitsChangeNothing) {
    ShowList({Copy("a.mp4")});
    ClickRow(0);
    Press(bar_->Button(Bar::kPlayId));
    CPlayerVideoWnd* w = area_->Window(1);
    ASSERT_EQ(w->playing, 1);
    // Both buttons are enabled during playback, yet pressing them must leave speed, playing state
    // and status as they were.
    for (UINT id : {Bar::kFrameForwardId, Bar::kFrameBackId}) {
        EXPECT_TRUE(bar_->Button(id).IsWindowEnabled()) << id;
        Press(bar_->Button(id));
        EXPECT_EQ(w->speed, 1.0f);
        EXPECT_EQ(w->playing, 1);
        EXPECT_EQ(Status(), "播放 a.mp4");
    }
    // Two presses reach the upper limit, 1 to 2 to 4, and the third must not go to 8. The speeds
    // are powers of two, which a float holds exactly, so comparing for equality is sound.
    for (int i = 0; i < 2; ++i) Press(bar_->Button(Bar::kFastId));
    EXPECT_EQ(w->speed, 4.0f);
    Press(bar_->Button(Bar::kFastId));
    EXPECT_EQ(w->speed, 4.0f);
    EXPECT_EQ(w->Title().SpeedLabel().GetText(), "加速：x4");
    // Four presses go from 4 through 2, 1 and 0.5 to 0.25, the lower limit; the fifth must not
    // halve it again.
    for (int i = 0; i < 4; ++i) Press(bar_->Button(Bar::kSlowId));
    EXPECT_EQ(w->speed, 0.25f);
    Press(bar_->Button(Bar::kSlowId));
    EXPECT_EQ(w->speed, 0.25f);
    EXPECT_EQ(w->Title().SpeedLabel().GetText(), "减速：x1/4");
}

TEST_F(ControlBarTest, PlayWithoutARowAsksForOneButResumesAPausedWindowsOwnFile) {
    const std::string a = Copy("a.mp4"), b = Copy("b.mp4");
    ShowList({a, b});
    RecordDialogs();
    Press(bar_->Button(Bar::kPlayId));
    EXPECT_EQ(shownTexts_, std::vector<std::string>{"未选中播放文件,请选中文件"});
    EXPECT_EQ(area_->Window(1)->playing, 0);

    ClickRow(0);
    Press(bar_->Button(Bar::kPlayId));
    Press(bar_->Button(Bar::kPauseId));
    ASSERT_EQ(area_->Window(1)->paused, 1);
    // The other row is selected while window 1 is paused, so the next press could either resume
    // a.mp4 or start b.mp4. The paused window's own file must win over the selected row.
    ClickRow(1);
    Press(bar_->Button(Bar::kPlayId));
    EXPECT_EQ(area_->Window(1)->playing, 1);
    EXPECT_EQ(area_->Window(1)->filePath, a);
    EXPECT_EQ(Status(), "播放 a.mp4");
    // Still the one message from the first press: resuming asks nothing.
    EXPECT_EQ(shownTexts_.size(), 1u);
}

TEST_F(ControlBarTest, TheModeMenuTicksTheLastChoiceAndSetsOnlyTheSelectedWindow) {
    using Items = std::vector<std::pair<std::string, bool>>;
    // Item 1 is the second entry, 2X2. The ticks compared below are still those from before the
    // choice, so 1X1 is ticked although the layout becomes 2, with windows 1 to 4 visible.
    ChooseInMenu(1);
    Press(bar_->Button(Bar::kViewId));
    EXPECT_EQ(menuItems_, (Items{{"1X1", true}, {"2X2", false}, {"3X3", false}, {"4X4", false}}));
    EXPECT_EQ(area_->layout, 2);
    EXPECT_TRUE(area_->Window(4)->IsWindowVisible());
    EXPECT_FALSE(area_->Window(5)->IsWindowVisible());

    ChooseInMenu(2);
    Press(bar_->Button(Bar::kModeId));
    EXPECT_EQ(menuItems_, (Items{{"单个播放", true}, {"单个循环", false}, {"顺序播放", false},
                                 {"列表循环", false}}));
    EXPECT_EQ(area_->Window(1)->playMode, kPlaySequence);
    EXPECT_EQ(area_->Window(2)->playMode, kPlaySingle);

    // A click on a window's surface makes it the current one, which the mode menu then acts on.
    Click(area_->Window(2)->Surface(), QPoint(30, 30));
    ASSERT_EQ(area_->current, 2);
    ChooseInMenu(-1);
    Press(bar_->Button(Bar::kModeId));
    // The tick stays on the choice made for window 1 although window 2 is selected and still plays
    // singly. The menu shows the last choice, not the mode of the current window.
    EXPECT_EQ(menuItems_, (Items{{"单个播放", false}, {"单个循环", false}, {"顺序播放", true},
                                 {"列表循环", false}}));
    EXPECT_EQ(area_->Window(2)->playMode, kPlaySingle);

    ChooseInMenu(-1);
    Press(bar_->Button(Bar::kViewId));
    EXPECT_EQ(menuItems_, (Items{{"1X1", false}, {"2X2", true}, {"3X3", false}, {"4X4", false}}));
    ChooseInMenu(3);
    Press(bar_->Button(Bar::kViewId));
    EXPECT_EQ(area_->layout, 4);
    EXPECT_TRUE(area_->Window(16)->IsWindowVisible());
}

TEST_F(ControlBarTest, HidingTheListMovesTheViewAndShowingItRestoresTheLayout) {
    // Window rectangles come in screen coordinates; turning them into the main window's own makes
    // them comparable with the layout's numbers.
    const auto inMain = [this](CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        main_->ScreenToClient(&r);
        return r;
    };
    const CRect before = inMain(*main_->View());
    Press(bar_->Button(Bar::kHideListId));
    // The view takes over the list's width, so its left edge goes to 0, and its top is at 46
    // instead of the usual 36.
    EXPECT_EQ(inMain(*main_->View()).TopLeft(), CPoint(0, 46));
    EXPECT_FALSE(main_->List()->IsWindowVisible());
    EXPECT_FALSE(main_->Splitter().IsWindowVisible());
    EXPECT_FALSE(bar_->Button(Bar::kHideListId).IsWindowVisible());
    EXPECT_TRUE(bar_->Button(Bar::kShowListId).IsWindowVisible());
    EXPECT_EQ(main_->isListHidden, 1);
    Press(bar_->Button(Bar::kShowListId));
    EXPECT_EQ(inMain(*main_->View()), before);
    EXPECT_TRUE(main_->List()->IsWindowVisible());
    EXPECT_TRUE(main_->Splitter().IsWindowVisible());
    EXPECT_TRUE(bar_->Button(Bar::kHideListId).IsWindowVisible());
    EXPECT_FALSE(bar_->Button(Bar::kShowListId).IsWindowVisible());
    // The main window and the bar hold separate flags for the hidden list, and both have to follow
    // the buttons.
    EXPECT_EQ(bar_->listHidden, 0);
}

TEST_F(ControlBarTest, OnAThousandPixelBarTheButtonsStandAroundTheCentre) {
    // Resizing the bar must itself place the buttons; the numbers below are the ones the layout
    // function gives for 1000 by 75.
    bar_->MoveWindow(0, 0, 1000, 75);
    const auto at = [this](UINT id) {
        CRect r;
        bar_->Button(id).GetWindowRect(&r);
        bar_->ScreenToClient(&r);
        return r;
    };
    EXPECT_EQ(at(Bar::kSlowId), CRect(397, 38, 427, 68));
    EXPECT_EQ(at(Bar::kPlayId), CRect(459, 25, 509, 75));
    // Pause has exactly the rectangle of play, so swapping the two moves nothing else on the bar.
    EXPECT_EQ(at(Bar::kPauseId), CRect(459, 25, 509, 75));
    EXPECT_EQ(at(Bar::kStopId).left, 510);
    EXPECT_EQ(at(Bar::kFastId).left, 572);
    EXPECT_EQ(at(Bar::kModeId).left, 603);
    EXPECT_EQ(at(Bar::kViewId), CRect(950, 35, 980, 65));
    EXPECT_EQ(at(Bar::kHideListId), CRect(20, 35, 50, 65));
    CRect seek;
    bar_->Progress()->GetWindowRect(&seek);
    bar_->ScreenToClient(&seek);
    EXPECT_EQ(seek, CRect(10, 12, 990, 17));
}

}  // namespace
}  // namespace spooletest
