// The seek bar on the manual timer clock with a 10-second ffmpeg-made file: a step a second,
// the stop at the duration, clicks that seek and clicks that do not.
#include <gtest/gtest.h>

#include <filesystem>

#include "FilePlayer/Binding/PlayerBinding.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"

namespace spooletest {
namespace {

using Bar = CDlgVideoControl;

// The list outlives a single test, so SetUp empties it each time.
std::vector<float>& SoughtPositions() {
    static std::vector<float> positions;
    return positions;
}
// The wrapper has to be a plain function to fit into the library's table and can capture nothing,
// so the real function is kept here.
decltype(&::Spoolet_SetPlayPos) g_realSetPlayPos = nullptr;

// Notes the position and then passes the call on, so the file really is sought.
int RecordSetPlayPos(int port, float position) {
    SoughtPositions().push_back(position);
    return g_realSetPlayPos(port, position);
}

// SetUp opens the main window, puts a recording wrapper in place of the library's seek function
// and lists one ten-second file. Tests move the timers by hand with Tick and read the bar after
// each second, so the steps do not depend on real time.
class SeekBarTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        MakeMain();
        control_ = main_->View()->Control();
        seek_ = control_->Progress();
        area_ = main_->View()->Video();
        // Must come before the replacement: a failed assertion leaves SetUp here, and the wrapper
        // never gets a null function to call.
        ASSERT_TRUE(PlayerLibrary().complete);
        g_realSetPlayPos = PlayerLibrary().Spoolet_SetPlayPos;
        spoolet::PlayerLibraryForTests().Spoolet_SetPlayPos = &RecordSetPlayPos;
        SoughtPositions().clear();
        ShowList({Copy("ten.mp4", "mp4", 10)});
    }
    void TearDown() override {
        // The table is shared by the whole program, so the real function goes back in before the
        // windows are torn down.
        spoolet::PlayerLibraryForTests().Spoolet_SetPlayPos = g_realSetPlayPos;
        SpooletTest::TearDown();
    }
    // The file's row selected and the play button clicked.
    void PlayTheFile() {
        ClickRow(0);
        Press(control_->Button(Bar::kPlayId));
        ASSERT_EQ(area_->Window(1)->playing, 1);
        ASSERT_EQ(area_->Window(1)->duration, 10);
    }
    int Position() { return seek_->Bar().GetPos(); }
    // Advances one second at a time and keeps each position, so a wrong step in the middle shows
    // up as well as a wrong end.
    std::vector<int> Tick(int seconds) {
        std::vector<int> seen;
        for (int i = 0; i < seconds; ++i) {
            kvui::test::AdvanceTimers(1000);
            seen.push_back(Position());
        }
        return seen;
    }
    void ClickBarAt(int x) {
        Click(seek_->Bar(), QPoint(x, 2));
        // Lets events queued by the click run before the position is read.
        QCoreApplication::processEvents();
    }
    int Width() {
        CRect r;
        seek_->GetClientRect(&r);
        return static_cast<int>(r.Width());
    }
    CDlgVideoControl* control_ = nullptr;
    CDlgVideoProgress* seek_ = nullptr;
    CDlgVideo* area_ = nullptr;
};

TEST_F(SeekBarTest, APlayingFileStepsOnceASecondAndTheTimerStopsAtTheDuration) {
    PlayTheFile();
    EXPECT_EQ(seek_->Bar().GetRangeMin(), 1);
    EXPECT_EQ(seek_->Bar().GetRangeMax(), 10);
    EXPECT_EQ(Position(), 0);
    // The tenth tick reaches the duration, and the eleventh finds the bar still there.
    EXPECT_EQ(Tick(11), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    // Stopped: a position put back is not advanced any more.
    seek_->SetProgressPos(5);
    EXPECT_EQ(Tick(3), (std::vector<int>{5, 5, 5}));
}

TEST_F(SeekBarTest, AtFourTimesTheLastStepStopsAtTheMaximum) {
    PlayTheFile();
    Press(control_->Button(Bar::kFastId));
    Press(control_->Button(Bar::kFastId));
    ASSERT_EQ(area_->Window(1)->speed, 4.0f);
    // Each second moves the bar by four: 4, 8, and then 12, which is held at the maximum of 10.
    EXPECT_EQ(Tick(4), (std::vector<int>{4, 8, 10, 10}));
    seek_->SetProgressPos(5);
    EXPECT_EQ(Tick(2), (std::vector<int>{5, 5}));
}

TEST_F(SeekBarTest, BelowOneTimesTheBarKeepsItsStepWhenTheWindowIsSelectedAgain) {
    PlayTheFile();
    Press(control_->Button(Bar::kSlowId));
    ASSERT_EQ(area_->Window(1)->speed, 0.5f);
    // At half speed the bar still moves a whole second per tick, not half of one.
    EXPECT_EQ(Tick(2), (std::vector<int>{1, 2}));
    Click(area_->Window(1)->Surface(), QPoint(30, 30));
    // Selecting the window sets the bar anew from its played time, so the test goes on from
    // whatever is shown and checks only the step.
    const int shown = Position();
    EXPECT_EQ(Tick(2), (std::vector<int>{shown + 1, shown + 2}));
}

TEST_F(SeekBarTest, ClicksWhilePausedOrInTheFirstSecondSeekNothing) {
    PlayTheFile();
    // The bar still stands at 0, and in this first second a click is ignored.
    ClickBarAt(Width() / 2);
    EXPECT_EQ(Position(), 0);
    Tick(3);
    Press(control_->Button(Bar::kPauseId));
    ASSERT_EQ(seek_->noSeek, 1);
    ClickBarAt(Width() / 2);
    EXPECT_EQ(Position(), 3);
    // Held: the timer fires but the bar stands.
    EXPECT_EQ(Tick(2), (std::vector<int>{3, 3}));
    // Neither click reached the library, so they were dropped and not merely hidden from the bar.
    EXPECT_TRUE(SoughtPositions().empty());
    EXPECT_EQ(area_->Window(1)->seekBase, 0.0f);
}

TEST_F(SeekBarTest, TheLeftEdgeKeepsThePositionAndStillAsksForZero) {
    PlayTheFile();
    Tick(3);
    ClickBarAt(0);
    // A click at 0 does not move the bar back, yet the library is asked for position 0.
    EXPECT_EQ(Position(), 3);
    EXPECT_EQ(SoughtPositions(), std::vector<float>{0.0f});
}

TEST_F(SeekBarTest, TheMiddleSeeksTheFileToHalfItsLength) {
    PlayTheFile();
    Tick(2);
    // The middle pixel, rounded up for an odd width.
    ClickBarAt((Width() + 1) / 2);
    EXPECT_EQ(Position(), 5);
    // The library takes a fraction of the length, while the bar and seekBase use seconds: 0.5 × 10
    // = 5.
    EXPECT_EQ(SoughtPositions(), std::vector<float>{0.5f});
    EXPECT_EQ(area_->Window(1)->seekBase, 5.0f);
    EXPECT_EQ(Tick(1), std::vector<int>{6});
}

TEST_F(SeekBarTest, SelectingAnotherWindowResetsTheBarToIt) {
    area_->layout = 2;
    area_->ComputeLayout();
    area_->PlaceWindows();
    PlayTheFile();
    Tick(4);
    Click(area_->Window(2)->Surface(), QPoint(30, 30));
    // Window 2 has no file, so the range is empty and the ticks that follow leave the bar at 0.
    EXPECT_EQ(seek_->Bar().GetRangeMax(), 0);
    EXPECT_EQ(Tick(2), (std::vector<int>{0, 0}));
    // Back on the paused first window: its position, seeking forbidden.
    Click(area_->Window(1)->Surface(), QPoint(30, 30));
    Press(control_->Button(Bar::kPauseId));
    // Going away and coming back makes the bar and the buttons take their state from the window,
    // not from the pause click just made.
    Click(area_->Window(2)->Surface(), QPoint(30, 30));
    Click(area_->Window(1)->Surface(), QPoint(30, 30));
    EXPECT_EQ(seek_->noSeek, 1);
    EXPECT_EQ(seek_->Bar().GetRangeMax(), 10);
    // A paused window hides the pause button and allows no speed change, but it can still be
    // stopped.
    EXPECT_FALSE(control_->Button(Bar::kPauseId).IsWindowVisible());
    EXPECT_TRUE(control_->Button(Bar::kStopId).IsWindowEnabled());
    EXPECT_FALSE(control_->Button(Bar::kFastId).IsWindowEnabled());
}

}  // namespace
}  // namespace spooletest
