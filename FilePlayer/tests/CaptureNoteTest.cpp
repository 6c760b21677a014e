// The capture note after a capture from the tool bar: where it stands beside the task bar,
// how long it shows, and the folder a click on its path opens.
#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FilePlayer/Dialogs/DlgPic.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"

namespace spooletest {
namespace {

// Gives each test a main window with window 1 and its note at hand, and a made-up task bar, so
// that the expected corners do not depend on the desktop the test runs on.
class CaptureNoteTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        // The provider reads taskbar_ at each call, so a test moves the bar by assigning the
        // member. It holds this fixture's pointer, which is why TearDown takes it away again.
        kvui::test::SetTaskbarProvider([this](RECT* r) {
            *r = taskbar_;
            return true;
        });
        MakeMain();
        main_->PicDir = dir_ + "pics";
        std::filesystem::create_directories(main_->PicDir);
        w_ = main_->View()->Video()->Window(1);
        note_ = w_->Note();
        ASSERT_NE(note_, nullptr);
    }
    void TearDown() override {
        kvui::test::SetTaskbarProvider(nullptr);
        SpooletTest::TearDown();
    }
    // The playing flag is set as soon as the file opens, but a capture needs a picture, so this
    // goes on to wait for the first one on the surface.
    void PlayAndWaitForAPicture() {
        main_->View()->Video()->PlayInCurrent(Copy("gate.mp4", "mp4", kPlayingClipSeconds));
        ASSERT_EQ(w_->playing, 1);
        ASSERT_TRUE(WaitFor([&] {
            QCoreApplication::processEvents();
            return HasVideoFrame(w_->Surface());
        }));
    }
    void Capture() { Press(main_->View()->Tool()->Button(CDlgVideoTool::kCaptureId)); }
    CPoint NoteCorner() {
        CRect r;
        note_->GetWindowRect(&r);
        return r.TopLeft();
    }
    RECT taskbar_{0, 1040, 1920, 1080};
    CPlayerVideoWnd* w_ = nullptr;
    CDlgPic* note_ = nullptr;
};

TEST_F(CaptureNoteTest, TheNoteStandsAboveOrBesideTheTaskBar) {
    struct Case {
        RECT taskbar;
        CPoint corner;
    };
    // Each corner lies 300 pixels left of and 176 above the bottom right of the area the bar
    // leaves free. With the bar at the bottom that is 1920 - 300 = 1620 and 1040 - 176 = 864; at
    // the right, 1860 - 300 = 1560 and 1080 - 176 = 904. A bar at the top or left does not touch
    // that corner.
    for (const Case& c : {Case{{0, 1040, 1920, 1080}, CPoint(1620, 864)},
                          Case{{1860, 0, 1920, 1080}, CPoint(1560, 904)},
                          Case{{0, 0, 1920, 40}, CPoint(1620, 904)},
                          Case{{0, 0, 60, 1080}, CPoint(1620, 904)}}) {
        taskbar_ = c.taskbar;
        CRect before;
        note_->GetWindowRect(&before);
        note_->PlaceAboveTaskbar();
        EXPECT_EQ(NoteCorner(), c.corner) << c.taskbar.left << "," << c.taskbar.top;
        CRect after;
        note_->GetWindowRect(&after);
        EXPECT_EQ(after.Size(), before.Size());
    }
}

TEST_F(CaptureNoteTest, ACaptureShowsThePathForFiveSecondsAndANewOneStartsThemAgain) {
    PlayAndWaitForAPicture();
    EXPECT_FALSE(note_->IsWindowVisible());
    Capture();
    ASSERT_TRUE(note_->IsWindowVisible());
    EXPECT_EQ(NoteCorner(), CPoint(1620, 864));
    const std::string first = note_->PicturePath();
    EXPECT_EQ(note_->PathText().GetText(), first);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(first.rfind(main_->PicDir + "/gate_", 0), 0u) << first;
    EXPECT_TRUE(std::filesystem::exists(first));

    kvui::test::AdvanceTimers(3000);
    // File names carry a time in whole seconds, so two quick captures could get the same one;
    // another format keeps the paths apart.
    main_->PicFormat = "BMP";
    // Moving the bar between the captures shows that the note is placed anew each time.
    taskbar_ = RECT{1860, 0, 1920, 1080};
    Capture();
    EXPECT_NE(note_->PicturePath(), first);
    EXPECT_EQ(note_->PathText().GetText(), note_->PicturePath());
    EXPECT_EQ(NoteCorner(), CPoint(1560, 904));
    // The second capture came 3000 ms after the first. Had the first timer run on, the note would
    // be gone after another 2000; instead it lasts the full 5000, to the millisecond.
    kvui::test::AdvanceTimers(4999);
    EXPECT_TRUE(note_->IsWindowVisible());
    kvui::test::AdvanceTimers(1);
    EXPECT_FALSE(note_->IsWindowVisible());
}

TEST_F(CaptureNoteTest, TheCloseButtonHidesTheNote) {
    PlayAndWaitForAPicture();
    Capture();
    ASSERT_TRUE(note_->IsWindowVisible());
    Press(note_->CloseButton());
    EXPECT_FALSE(note_->IsWindowVisible());
}

TEST_F(CaptureNoteTest, AClickOnThePathOpensItsFolderThroughTheDesktopsOpener) {
    // A stand-in opener first on the search path writes down what it was asked to open.
    const std::string bin = dir_ + "bin";
    std::filesystem::create_directories(bin);
    const std::string said = dir_ + "opened.txt";
    // The script writes the argument count and the first argument to a side file and then renames
    // it, so the wait below cannot see a half-written answer.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << said
                                     << ".part' && mv '" << said << ".part' '" << said << "'\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

    // The folder name holds spaces and a semicolon, which a shell would split. The count of 1 in
    // the expected text shows that it arrives as one argument.
    note_->SetPicturePath(dir_ + "pics; rm -rf x/gate_1.JPEG");
    Click(note_->PathText(), QPoint(10, 10));
    const bool opened = WaitFor([&] { return std::filesystem::exists(said); });
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    std::ifstream in(said);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1|" + dir_ + "pics; rm -rf x");
}

TEST(PictureFolder, CutAtTheLastSlashOnly) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // Without a forward slash the path comes back whole, and backslashes do not count as
    // separators.
    for (const Case& c : {Case{"/home/u/halvo/a_1.JPEG", "/home/u/halvo"},
                          Case{"a.BMP", "a.BMP"},
                          Case{"C:\\halvo\\a.BMP", "C:\\halvo\\a.BMP"}})
        EXPECT_EQ(spoolet::PictureFolder(c.path), c.folder) << c.path;
}

}  // namespace
}  // namespace spooletest
