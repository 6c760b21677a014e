// The tool bar as a user meets it: what it enables by the selected window's state, the
// on-top pair, full screen and Esc, capture with its note.
#include <gtest/gtest.h>

#include <filesystem>

#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "Testing/Support/Input.h"

namespace spooletest {
namespace {

using Tool = CDlgVideoTool;
using Bar = CDlgVideoControl;

class ToolBarTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        MakeMain();
        tool_ = main_->View()->Tool();
        control_ = main_->View()->Control();
        area_ = main_->View()->Video();
    }
    void PlayAClip() {
        ShowList({Copy("a.mp4", "mp4", kPlayingClipSeconds)});
        ClickRow(0);
        Press(control_->Button(Bar::kPlayId));
        ASSERT_EQ(area_->Window(1)->playing, 1);
    }
    // Capture, burst, toolbox and full screen: enabled or not.
    std::vector<bool> Enabled() {
        std::vector<bool> on;
        for (UINT id : {Tool::kCaptureId, Tool::kBurstId, Tool::kToolboxId, Tool::kFullScreenId})
            on.push_back(tool_->Button(id).IsWindowEnabled());
        return on;
    }
    CDlgVideoTool* tool_ = nullptr;
    CDlgVideoControl* control_ = nullptr;
    CDlgVideo* area_ = nullptr;
};

TEST_F(ToolBarTest, BurstAndFullScreenOnlyWhileTheSelectedWindowPlaysCaptureAlsoPaused) {
    using On = std::vector<bool>;
    EXPECT_EQ(Enabled(), (On{false, false, false, false}));
    PlayAClip();
    EXPECT_EQ(Enabled(), (On{true, true, false, true}));
    Press(control_->Button(Bar::kPauseId));
    EXPECT_EQ(Enabled(), (On{true, false, false, false}));  // a paused picture is captured too
    Press(control_->Button(Bar::kPlayId));
    EXPECT_EQ(Enabled(), (On{true, true, false, true}));
    // Burst has no action: nothing is captured, nothing stops.
    main_->PicDir = dir_ + "pics";
    Press(tool_->Button(Tool::kBurstId));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "pics"));
    EXPECT_EQ(area_->Window(1)->playing, 1);
    // Another window selected that plays nothing.
    area_->layout = 2;
    area_->ComputeLayout();
    area_->PlaceWindows();
    Click(area_->Window(2)->Surface(), QPoint(30, 30));
    EXPECT_EQ(Enabled(), (On{false, false, false, false}));
}

TEST_F(ToolBarTest, TheOnTopPairSwitchesTheMainWindowAndShowsTheOtherButton) {
    ASSERT_FALSE(main_->IsTopmost());
    EXPECT_TRUE(tool_->Button(Tool::kNotOnTopId).IsWindowVisible());
    EXPECT_FALSE(tool_->Button(Tool::kAlwaysOnTopId).IsWindowVisible());
    Press(tool_->Button(Tool::kNotOnTopId));
    EXPECT_TRUE(main_->IsTopmost());
    EXPECT_TRUE(main_->GetQWidget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(tool_->notOnTop, 0);
    EXPECT_TRUE(tool_->Button(Tool::kAlwaysOnTopId).IsWindowVisible());
    EXPECT_FALSE(tool_->Button(Tool::kNotOnTopId).IsWindowVisible());
    Press(tool_->Button(Tool::kAlwaysOnTopId));
    EXPECT_FALSE(main_->IsTopmost());
    EXPECT_FALSE(main_->GetQWidget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(tool_->notOnTop, 1);
    EXPECT_TRUE(tool_->Button(Tool::kNotOnTopId).IsWindowVisible());
    EXPECT_FALSE(tool_->Button(Tool::kAlwaysOnTopId).IsWindowVisible());
}

TEST_F(ToolBarTest, FullScreenHidesBothBarsAndEscBringsBackTheNormalLayout) {
    PlayAClip();
    CDlgVideoView& view = *main_->View();
    const auto inView = [&](CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        view.ScreenToClient(&r);
        return r;
    };
    const CRect normal = inView(*area_);
    Press(tool_->Button(Tool::kFullScreenId));
    EXPECT_EQ(view.fullScreen, 1);
    EXPECT_EQ(main_->isFullScreen, 1);
    EXPECT_FALSE(tool_->IsWindowVisible());
    EXPECT_FALSE(control_->IsWindowVisible());
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(inView(*area_), client);
    kvtest::Key(area_->Window(1)->Surface(), Qt::Key_Escape);
    EXPECT_EQ(view.fullScreen, 0);
    EXPECT_TRUE(tool_->IsWindowVisible());
    EXPECT_TRUE(control_->IsWindowVisible());
    EXPECT_EQ(inView(*area_), normal);
    EXPECT_EQ(area_->Window(1)->playing, 1);
}

TEST_F(ToolBarTest, ALongFileNameStaysOnTheStatusLinesOneLine) {
    ShowList({Copy("camera at the north gate entrance beside the car park 2026-03-05.mp4", "mp4",
                   kPlayingClipSeconds)});
    ClickRow(0);
    Press(control_->Button(Bar::kPlayId));
    ASSERT_EQ(tool_->StatusText().rfind("播放 camera at", 0), 0u);
    // The text's box is 24 pixels high: a second line would show its upper half in the
    // lowest rows; one line, centred, leaves them to the background.
    const QImage shown = tool_->Status().GetQWidget()->grab().toImage();
    ASSERT_EQ(shown.height(), 24);
    int textPixels = 0;
    for (int y = shown.height() - 3; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            textPixels += shown.pixel(x, y) != shown.pixel(shown.width() - 1, 0);
    }
    EXPECT_EQ(textPixels, 0);
}

TEST_F(ToolBarTest, EscWhereverTheKeyboardFocusIsInTheViewBringsTheWindowBackAsItWas) {
    PlayAClip();
    CDlgVideoView& view = *main_->View();
    CRect before;
    main_->GetWindowRect(&before);
    const auto key = [](CWnd& to, Qt::Key k) { kvtest::Key(to, k); };
    // Where the keys go: the view, which full screen gives the focus; the area, which a click
    // on a playback window gives it; a playback window's surface.
    struct Case {
        const char* what;
        CWnd* target;
    };
    for (const Case& c : {Case{"view", &view}, Case{"area", area_},
                          Case{"surface", &area_->Window(1)->Surface()}}) {
        Press(tool_->Button(Tool::kFullScreenId));
        ASSERT_EQ(main_->isFullScreen, 1) << c.what;
        key(*c.target, Qt::Key_Return);
        EXPECT_TRUE(area_->IsWindowVisible()) << c.what;
        key(*c.target, Qt::Key_Escape);
        EXPECT_EQ(main_->isFullScreen, 0) << c.what;
        CRect after;
        main_->GetWindowRect(&after);
        EXPECT_EQ(after, before) << c.what;
        for (CWnd* shown : {static_cast<CWnd*>(&view), static_cast<CWnd*>(area_),
                            static_cast<CWnd*>(tool_), static_cast<CWnd*>(control_),
                            static_cast<CWnd*>(main_->List())})
            EXPECT_TRUE(shown->IsWindowVisible()) << c.what;
        EXPECT_EQ(area_->Window(1)->playing, 1) << c.what;
    }
    // Out of full screen, Esc and Enter leave every part of the view where it is.
    for (CWnd* target : {static_cast<CWnd*>(&view), static_cast<CWnd*>(area_),
                         static_cast<CWnd*>(tool_), static_cast<CWnd*>(control_)}) {
        key(*target, Qt::Key_Escape);
        key(*target, Qt::Key_Return);
        EXPECT_TRUE(target->IsWindowVisible());
    }
}

}  // namespace
}  // namespace spooletest
