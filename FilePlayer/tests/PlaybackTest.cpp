// Playing files made by the ffmpeg program: speeds, the four play modes at the end of a
// file, stale end messages, capture, case and length of paths, time counted at half speed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QString>
#include <ctime>
#include <filesystem>

#include "FilePlayer/Binding/PlayerBinding.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/Video/PlayClock.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "Platform/Ui/VideoSurface.h"
#include "Testing/Support/Program.h"
#include "UiKit/MenuCH.h"

namespace spooletest {
namespace {

// Each test plays real clips in window 1 through the complete player library. Most start a file
// with PlayInCurrent, change speed or play mode, and then wait for the end of the file to arrive.
// The window's port tells which player it has open, with 0 for none, and the tool bar's status
// text shows what the user sees.
class PlaybackTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        MakeMain();
        area_ = main_->View()->Video();
        w_ = area_->Window(1);
        ASSERT_TRUE(PlayerLibrary().complete);
    }
    void TearDown() override {
        // A test's clock refers to a local variable of that test, so the real clock must be back
        // before anything asks for the time again.
        spoolet::SetPlayClockForTests(nullptr);
        SpooletTest::TearDown();
    }
    // Plays at x4 so that the 3-second file ends soon.
    void Hurry() {
        // From normal speed the steps go to x2 and x4, so three seconds of video take about 0.75
        // seconds.
        w_->SpeedUp();
        w_->SpeedUp();
    }
    std::string SpeedLabel() { return w_->Title().SpeedLabel().GetText(); }
    // The codec and width of a picture file, as ffprobe reads it.
    static std::string Probe(const std::string& file) {
        std::string out;
        EXPECT_NE(kvtest::RunProgram({"ffprobe", "-v", "error", "-show_entries",
                                      "stream=codec_name,width", "-of", "csv=p=0", file},
                                     &out),
                  -1);
        // ffprobe ends its output with a line break, which would spoil the exact comparison with
        // texts like "mjpeg,320".
        return QString::fromStdString(out).trimmed().toStdString();
    }
    CDlgVideo* area_ = nullptr;
    CPlayerVideoWnd* w_ = nullptr;
};

TEST_F(PlaybackTest, SpeedsDoubleToFourAndHalveToAQuarterWithTheirLabels) {
    area_->PlayInCurrent(Copy("a.mp4"));
    ASSERT_EQ(w_->playing, 1);
    EXPECT_EQ(w_->duration, 3);
    EXPECT_EQ(SpeedLabel(), "");
    w_->SpeedUp();
    EXPECT_EQ(SpeedLabel(), "加速：x2");
    w_->SpeedUp();
    EXPECT_EQ(SpeedLabel(), "加速：x4");
    // Already at x4, so this step changes neither the speed nor the label.
    w_->SpeedUp();
    EXPECT_EQ(w_->speed, 4.0f);
    EXPECT_EQ(SpeedLabel(), "加速：x4");
    // From x4 the three steps pass x2 and x1 and reach x1/2.
    for (int i = 0; i < 3; ++i) w_->SlowDown();
    EXPECT_EQ(SpeedLabel(), "减速：x1/2");
    // The first of these two reaches x1/4, the lowest speed, and the second has no effect.
    w_->SlowDown();
    w_->SlowDown();
    EXPECT_EQ(w_->speed, 0.25f);
    EXPECT_EQ(SpeedLabel(), "减速：x1/4");
    w_->Stop();
    EXPECT_EQ(SpeedLabel(), "");
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "准备就绪");
}

TEST_F(PlaybackTest, SingleStopsAtTheEnd) {
    area_->PlayInCurrent(Copy("a.avi", "avi"));
    ASSERT_EQ(w_->playing, 1);
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "播放 a.avi");
    Hurry();
    // The end comes while the window is playing, so the flag is waited for and not read at once.
    ASSERT_TRUE(WaitFor([&] { return w_->ended == 1; }));
    EXPECT_EQ(w_->playing, 0);
    // The player is closed and the path forgotten, so nothing of the finished file remains in the
    // window.
    EXPECT_EQ(w_->port, 0);
    EXPECT_TRUE(w_->filePath.empty());
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "准备就绪");
}

TEST_F(PlaybackTest, SingleLoopOpensTheSameFileAgain) {
    const std::string a = Copy("a.mp4");
    area_->PlayInCurrent(a);
    w_->playMode = kPlaySingleLoop;
    // Reopening gives the window another port, so remembering the first one tells a new opening
    // from the old playback still running.
    const int first = w_->port;
    Hurry();
    // Port 0 is left out because it means that no player is open, as it may be between closing and
    // reopening.
    ASSERT_TRUE(WaitFor([&] { return w_->port != first && w_->port != 0; }));
    EXPECT_EQ(w_->playing, 1);
    EXPECT_EQ(w_->ended, 0);
    EXPECT_EQ(w_->filePath, a);
    // The chosen mode outlives the reopening, so the loop goes on at the next end too.
    EXPECT_EQ(w_->playMode, kPlaySingleLoop);
}

TEST_F(PlaybackTest, SequencePlaysTheNextItemAndSelectsItsRowThenStops) {
    const std::string a = Copy("a.mp4"), b = Copy("b.mp4");
    ShowList({a, b});
    area_->PlayInCurrent(a);
    w_->playMode = kPlaySequence;
    Hurry();
    ASSERT_TRUE(WaitFor([&] { return w_->filePath == b && w_->playing == 1; }));
    // The row is waited for separately, since the second file may already be playing before its
    // row is selected.
    ASSERT_TRUE(WaitFor([&] { return main_->List()->FirstSelectedRow() == 1; }));
    // Hurries the second file as well. If it already ran at x4 the steps change nothing, and from
    // x1 they bring it there.
    Hurry();
    ASSERT_TRUE(WaitFor([&] { return w_->ended == 1; }));
    EXPECT_EQ(w_->playing, 0);
    // At the end of the list the last path is kept, unlike in single mode, where the path is
    // emptied.
    EXPECT_EQ(w_->filePath, b);
}

TEST_F(PlaybackTest, ListLoopWithOneItemPlaysItAgain) {
    const std::string a = Copy("a.mp4");
    ShowList({a});
    area_->PlayInCurrent(a);
    // With one item the one after the last is that item itself, so the loop has to open the same
    // file again.
    w_->playMode = kPlayListLoop;
    const int first = w_->port;
    Hurry();
    ASSERT_TRUE(WaitFor([&] { return w_->port != first && w_->port != 0; }));
    EXPECT_EQ(w_->playing, 1);
    EXPECT_EQ(w_->filePath, a);
}

TEST_F(PlaybackTest, AStaleEndMessageChangesNothing) {
    const std::string a = Copy("a.mp4");
    area_->PlayInCurrent(a);
    const int port = w_->port;
    // An end message carries the port it is about. One for another port must not stop the player
    // that is open now.
    w_->SendMessage(spoolet::kMsgFileEnd, static_cast<WPARAM>(port + 1), 0);
    // Port 0 belongs to no player and is ignored in the same way.
    w_->SendMessage(spoolet::kMsgFileEnd, 0, 0);
    EXPECT_EQ(w_->playing, 1);
    EXPECT_EQ(w_->ended, 0);
    EXPECT_EQ(w_->port, port);
    EXPECT_EQ(w_->filePath, a);
}

TEST_F(PlaybackTest, WindowsThatGoWhilePlayingOrPausedCloseTheirPlayers) {
    // Both clips are long enough not to end by themselves, so a closed player can only come from
    // the windows going away.
    area_->PlayInCurrent(Copy("a.mp4", "mp4", kPlayingClipSeconds));
    area_->current = 2;
    CPlayerVideoWnd* paused = area_->Window(2);
    area_->PlayInCurrent(Copy("b.mp4", "mp4", kPlayingClipSeconds));
    paused->Pause();
    ASSERT_EQ(w_->playing, 1);
    ASSERT_EQ(paused->paused, 1);
    // The ports are copied now because the windows must not be read once the main window is
    // destroyed.
    const int ports[] = {w_->port, paused->port};
    int seconds = 0;
    // Shows that both ports answer beforehand, so the error below is caused by the closing.
    for (int port : ports) ASSERT_EQ(PlayerLibrary().Spoolet_GetFileTime(port, &seconds), 0);
    main_->DestroyWindow();
    for (int port : ports) {
        EXPECT_EQ(PlayerLibrary().Spoolet_GetFileTime(port, &seconds), kSpooletErrNoPlayer)
            << port;
    }
}

TEST_F(PlaybackTest, CaptureNamesThePictureByFileAndTimeInTheFormatItsNameSays) {
    struct tm when {};
    // Years count from 1900 and months from 0, so 124 and 2 mean March 2024. With the other fields
    // the stamp becomes 20240305140709.
    when.tm_year = 124;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    // Minus one lets mktime work out daylight saving itself, so the local hour stays 14 in any
    // time zone.
    when.tm_isdst = -1;
    const time_t t = mktime(&when);
    // The folder may end in a slash or not, and the result has exactly one. The dot in the folder
    // a.b must not cut the name clip.
    for (const char* folder : {"/pics", "/pics/"})
        EXPECT_EQ(CPlayerVideoWnd::CapturePath("/rec/a.b/clip.mp4", "JPEG", folder, t),
                  "/pics/clip_20240305140709.JPEG");
    // A file without an extension leaves the part before the underscore empty.
    EXPECT_EQ(CPlayerVideoWnd::CapturePath("/rec/a.b/clip", "BMP", "/p", t), "/p/_20240305140709.BMP");
    // The folder has 251 characters and the name adds 22 more, 273 in all. A path that long gives
    // an empty result and is not cut short.
    EXPECT_EQ(CPlayerVideoWnd::CapturePath("/a.mp4", "JPEG", "/" + std::string(250, 'p'), t), "");
    EXPECT_EQ(CPlayerVideoWnd::CapturePath("/a.mp4", "JPEG", "", t), "") << "never the root";

    const std::string clip = Copy("rec/a.b/clip.mp4", "mp4", kPlayingClipSeconds);
    std::filesystem::create_directories(dir_ + "pics");
    main_->PicDir = dir_ + "pics";
    area_->PlayInCurrent(clip);
    // There is no picture to capture until the first frame has been shown.
    ASSERT_TRUE(WaitFor([&] { return HasVideoFrame(w_->Surface()); }));
    // The context menu's capture item, chosen as a user does.
    kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 3, true); });
    // Item 3 counts from zero and includes the separator: pause, stop, separator, capture.
    Click(w_->Surface(), QPoint(40, 40), Qt::RightButton);
    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "pics"))
        written = entry.path().filename().string();
    // The real time is not known here, so the name is compared by its length and its start. The
    // stamp has fourteen digits whatever the time.
    ASSERT_EQ(written.size(), std::string("clip_20240305140709.JPEG").size()) << written;
    EXPECT_EQ(written.rfind("clip_", 0), 0u);
    EXPECT_EQ(Probe(dir_ + "pics/" + written), "mjpeg,320");

    // Paused, the tool bar's button captures the picture that stands, as a BMP when so set.
    CDlgVideoControl& control = *main_->View()->Control();
    Press(control.Button(CDlgVideoControl::kPauseId));
    ASSERT_EQ(w_->paused, 1);
    main_->PicFormat = "BMP";
    // Removes the folder itself, so the capture has to create it again, and the file count below
    // starts from nothing.
    std::filesystem::remove_all(dir_ + "pics");
    CPngButton& capture = main_->View()->Tool()->Button(CDlgVideoTool::kCaptureId);
    ASSERT_TRUE(capture.IsWindowEnabled());
    Press(capture);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "pics"))
        files.push_back(entry.path().filename().string());
    ASSERT_EQ(files.size(), 1u);  // the library's own picture is not left beside it
    EXPECT_EQ(files[0].substr(files[0].size() - 4), ".BMP");
    EXPECT_EQ(Probe(dir_ + "pics/" + files[0]), "bmp,320");
    EXPECT_TRUE(w_->Note()->IsWindowVisible());
}

TEST_F(PlaybackTest, APipeNamedLikeAVideoFailsAtOnceWithoutBlockingTheWindow) {
    // No writer ever opens it: an open that waited for one would never return.
    const std::string pipe = dir_ + "live.mp4";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The extension is a playable one, so the drop gets as far as opening the pipe and is not
    // refused by its name.
    ASSERT_TRUE(DropFiles(*area_, {pipe}));
    EXPECT_EQ(w_->status, kStatusFailed);
    EXPECT_EQ(w_->port, 0);
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "播放失败");
    // The window plays a real file afterwards.
    area_->PlayInCurrent(Copy("a.mp4"));
    EXPECT_EQ(w_->playing, 1);
}

TEST_F(PlaybackTest, AnUpperCaseExtensionPlaysAndTheNameStaysAsItIs) {
    const std::string upper = Copy("CLIP.MP4");
    ShowList({upper});
    CRect row;
    ASSERT_TRUE(main_->List()->ListCtrl().GetItemRect(0, &row, LVIR_BOUNDS));
    DoubleClick(main_->List()->ListCtrl(), QPoint(20, static_cast<int>(row.top) + 10));
    EXPECT_EQ(w_->playing, 1);
    EXPECT_EQ(w_->filePath, upper);
}

TEST_F(PlaybackTest, APathLongerThanTheLibrarysBufferFailsInsteadOfBeingCut) {
    // Each folder adds 41 characters, so seven of them make 287. Every single name stays short
    // enough for the file system, and only the whole path is too long.
    std::string name;
    while (name.size() < 270) name += std::string(40, 'd') + "/";
    const std::string longPath = Copy(name + "clip.mp4");
    ASSERT_GT(longPath.size(), 260u);
    area_->PlayInCurrent(longPath);
    EXPECT_EQ(w_->playing, 0);
    // The failure is reported and no port is kept. A cut path could have named another file or
    // none.
    EXPECT_EQ(w_->status, kStatusFailed);
    EXPECT_EQ(w_->port, 0);
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "播放失败");
}

TEST_F(PlaybackTest, TimeAtHalfSpeedCountsHalf) {
    double now = 1000;
    // The clock reads the local variable by reference, so changing now moves the time without
    // waiting.
    spoolet::SetPlayClockForTests([&] { return now; });
    area_->PlayInCurrent(Copy("a.mp4"));
    // Slowed before the clock moves, so all four seconds are counted at half speed: 4 × 0.5 = 2.
    w_->SlowDown();
    now += 4;
    w_->Pause();
    EXPECT_DOUBLE_EQ(w_->playedSeconds, 2.0);
    EXPECT_EQ(w_->paused, 1);
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "暂停 a.mp4");
    w_->Play();
    EXPECT_EQ(w_->playing, 1);
}

}  // namespace
}  // namespace spooletest

namespace spooletest {
namespace {

TEST_F(PlaybackTest, TheContextMenuOffersWhatTheWindowCanDo) {
    std::vector<std::pair<std::string, bool>> items;
    // Notes the entries and chooses none, so opening the menu changes nothing in the window.
    const auto record = [&](CMenu& menu) {
        items.clear();
        int position = 0;
        for (const auto& item : dynamic_cast<CMenuCH&>(menu).Items()) {
            // Positions include separators, so the counter stays in step with the items of the
            // menu.
            const UINT state = menu.GetMenuState(static_cast<UINT>(position++), MF_BYPOSITION);
            items.emplace_back(item->text, (state & MF_GRAYED) == 0);
        }
    };
    kvui::test::SetMenuHandler(record);
    Click(w_->Surface(), QPoint(40, 40), Qt::RightButton);
    using Items = std::vector<std::pair<std::string, bool>>;
    // With nothing playing, capture and sound are greyed. The empty text is the separator.
    EXPECT_EQ(items, (Items{{"播放", true}, {"停止", true}, {"", true}, {"抓图", false},
                            {"打开声音", false}}));
    area_->PlayInCurrent(Copy("a.mp4"));
    Click(w_->Surface(), QPoint(40, 40), Qt::RightButton);
    EXPECT_EQ(items, (Items{{"暂停", true}, {"停止", true}, {"", true}, {"抓图", true},
                            {"打开声音", true}}));
    // Its pause item, chosen as a user does.
    kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 0, true); });
    Click(w_->Surface(), QPoint(40, 40), Qt::RightButton);
    // The first entry paused the window, so in the next menu it offers play again. Capture stays
    // available for the standing picture, while sound is greyed.
    EXPECT_EQ(w_->paused, 1);
    kvui::test::SetMenuHandler(record);
    Click(w_->Surface(), QPoint(40, 40), Qt::RightButton);
    EXPECT_EQ(items, (Items{{"播放", true}, {"停止", true}, {"", true}, {"抓图", true},
                            {"打开声音", false}}));
}

TEST_F(PlaybackTest, ASeekRequestMovesOnlyAPlayingCurrentWindow) {
    // Nothing plays yet, so the request has no effect. The last argument is the wanted position in
    // seconds.
    area_->SendMessage(spoolet::kMsgSeek, 0, 2);
    EXPECT_EQ(w_->seekBase, 0.0f);
    area_->PlayInCurrent(Copy("a.mp4"));
    // Set to a value other than zero so that its reset by the seek can be seen.
    w_->playedSeconds = 1.5;
    EXPECT_EQ(area_->SendMessage(spoolet::kMsgSeek, 0, 2), 1);
    // The sought second becomes the new base, and the played time starts again from zero on top of
    // it.
    EXPECT_EQ(w_->seekBase, 2.0f);
    EXPECT_EQ(w_->playedSeconds, 0.0);
    EXPECT_EQ(w_->playing, 1);
}

TEST_F(PlaybackTest, ClickingAWindowSelectsTheRowsOfItsFile) {
    const std::string a = Copy("a.mp4"), b = Copy("b.mp4");
    // The file is listed twice on purpose, as all rows with its path have to be selected and not
    // just the first.
    ShowList({a, b, a});
    area_->layout = 2;
    area_->ComputeLayout();
    area_->PlaceWindows();
    area_->current = 2;
    area_->PlayInCurrent(a);
    Click(area_->Window(2)->Surface(), QPoint(30, 30));
    CPlayListCtrl& rows = main_->List()->ListCtrl();
    EXPECT_TRUE(rows.GetItemState(0, LVIS_SELECTED));
    EXPECT_FALSE(rows.GetItemState(1, LVIS_SELECTED));
    EXPECT_TRUE(rows.GetItemState(2, LVIS_SELECTED));
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "播放 a.mp4");
    // Window 1 plays nothing, so clicking it clears the selection and puts the idle text back.
    Click(area_->Window(1)->Surface(), QPoint(30, 30));
    EXPECT_EQ(main_->List()->FirstSelectedRow(), -1);
    EXPECT_EQ(main_->View()->Tool()->StatusText(), "准备就绪");
}

}  // namespace
}  // namespace spooletest
