// Under Xvfb: the player with its control and tool bars playing and paused, in full screen,
// the settings window on both its pages and the capture note.
#include <gtest/gtest.h>

#include <filesystem>

#include "FilePlayer/Dialogs/DlgPic.h"
#include "FilePlayer/Settings/DlgSet.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace spooletest {
namespace {

class BarScreenshotsTest : public SpooletTest {};

// One long run through the player's states, so each step starts from what the one before left: the
// clip plays from the first shot to the StopAll at the end, apart from the pause.
TEST_F(BarScreenshotsTest, BarsSettingsAndNoteScreenshots) {
    std::filesystem::copy_file(std::string(KV_BIN_DIR) + "/config.xml", dir_ + "config.xml");
    CSpooletDlg& main = MakeMain();
    main.PicDir = dir_ + "pics";
    std::filesystem::create_directories(main.PicDir);
    const QString dir = kittest::ScreenshotDir();
    // Handling one event can post others, such as a repaint after a layout change, so several
    // passes run before a shot is taken.
    const auto settle = [] {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    };
    ShowList({Copy("north gate entrance beside the car park, camera 2 of the east wing.mp4", "mp4",
                   kPlayingClipSeconds),
              Copy("lobby.avi", "avi")});
    ClickRow(0);
    CDlgVideoControl& control = *main.View()->Control();
    CDlgVideo& area = *main.View()->Video();
    Press(control.Button(CDlgVideoControl::kPlayId));
    Press(control.Button(CDlgVideoControl::kFastId));
    // The first picture comes some time after Play, and events must be handled while waiting for
    // it to reach the surface.
    ASSERT_TRUE(WaitFor([&] {
        QCoreApplication::processEvents();
        return HasVideoFrame(area.Window(1)->Surface());
    }));
    // Moves the timers on by three seconds in one-second steps, without waiting for real time to
    // pass.
    for (int i = 0; i < 3; ++i) kvui::test::AdvanceTimers(1000);
    settle();
    EXPECT_TRUE(kittest::Shot(main).save(dir + "/spoolet_playing.png"));

    Press(control.Button(CDlgVideoControl::kPauseId));
    settle();
    EXPECT_TRUE(kittest::Shot(main).save(dir + "/spoolet_paused.png"));
    Press(control.Button(CDlgVideoControl::kPlayId));

    Press(main.View()->Tool()->Button(CDlgVideoTool::kCaptureId));
    // The note shows only when the library wrote the picture, so this also proves that the capture
    // worked.
    CDlgPic& note = *area.Window(1)->Note();
    ASSERT_TRUE(note.IsWindowVisible());
    settle();
    EXPECT_TRUE(kittest::Shot(note).save(dir + "/spoolet_capture_note.png"));

    Press(main.View()->Tool()->Button(CDlgVideoTool::kFullScreenId));
    settle();
    EXPECT_TRUE(kittest::Shot(main).save(dir + "/spoolet_full_screen.png"));
    main.View()->LeaveFullScreen();

    // DoModal returns only when the dialog ends, so the handler has to be in place first; it takes
    // both shots and its IDCANCEL is the dialog's result. The cast to a reference throws if
    // another kind of dialog opens.
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        auto& settings = dynamic_cast<CDlgSet&>(dialog);
        settle();
        EXPECT_TRUE(kittest::Shot(settings).save(dir + "/spoolet_settings_basic.png"));
        Press(settings.Button(CDlgSet::kPicturePageId));
        settle();
        EXPECT_TRUE(kittest::Shot(settings).save(dir + "/spoolet_settings_capture.png"));
        return IDCANCEL;
    });
    CDlgSet(&main).DoModal();
    area.StopAll();
}

}  // namespace
}  // namespace spooletest
