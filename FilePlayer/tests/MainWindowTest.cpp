// The main window on injected screens: where it starts, full screen and back, the splitter,
// the capture folder, the colours and the on-top state of the configuration files, closing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "Platform/Win/CodePage.h"
#include "Testing/Support/Input.h"

namespace spooletest {
namespace {

// Makes the main window on a screen of chosen size, with chosen configuration files, and checks
// its places, colours, flags and what it writes when closed. The screen, the files and HOME are
// read while the window is being made, so a test sets them before MakeMain. A test that needs a
// second window destroys the first and resets main_ before making it. HOME points to a temporary
// folder for the length of each test, which keeps the capture folder out of the user's own
// pictures.
class MainWindowTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        ASSERT_TRUE(home_.isValid());
        const char* home = std::getenv("HOME");
        // Copied into a string, because the pointer from getenv may not survive the setenv that
        // follows.
        oldHome_ = home != nullptr ? home : "";
        setenv("HOME", home_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        // The base tears down first, so whatever it still runs sees the temporary home.
        SpooletTest::TearDown();
        setenv("HOME", oldHome_.c_str(), 1);
    }
    // Gives the child's place in the main window's client coordinates, the ones the layout uses;
    // main_ must already be set.
    CRect InMain(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        main_->ScreenToClient(&r);
        return r;
    }
    QTemporaryDir home_;
    std::string oldHome_;
};

TEST_F(MainWindowTest, StartsAtTheTopLeftWithSeventyPercentOfTheScreenCut) {
    struct Case {
        SIZE screen;
        CRect window;
    };
    for (const Case& c : {Case{{1920, 1080}, CRect(0, 0, 1344, 756)},
                          Case{{2560, 1440}, CRect(0, 0, 1792, 1007)}}) {
        screen_ = c.screen;
        CSpooletDlg& main = MakeMain();
        CRect r;
        main.GetWindowRect(&r);
        EXPECT_EQ(r, c.window) << r.left << "," << r.top << " " << r.Width() << "x" << r.Height();
        EXPECT_EQ(main.GetWindowText(), "Spoolet");
        EXPECT_EQ(InMain(*main.List()), CRect(0, 36, 251, c.window.bottom));
        EXPECT_EQ(InMain(*main.View()).left, 253);
        // The window has to be gone before the next round makes another for the next screen size.
        main.DestroyWindow();
        main_.reset();
    }
}

TEST_F(MainWindowTest, FullScreenAndBackLeaveMaximiseVisible) {
    CSpooletDlg& main = MakeMain();
    // Maximising first puts the restore button on show, so the end of the test can tell whether
    // leaving full screen brings maximise back instead.
    Click(*main.CaptionButton(CSpooletDlg::kMaximiseId));
    EXPECT_TRUE(main.CaptionButton(CSpooletDlg::kRestoreId)->IsWindowVisible());
    EXPECT_FALSE(main.CaptionButton(CSpooletDlg::kMaximiseId)->IsWindowVisible());
    CRect r;
    main.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 1920, 1040));

    // A first parameter of 1 enters full screen and 0 leaves it.
    main.SendMessage(spoolet::kMsgFullScreen, 1, 0);
    EXPECT_FALSE(main.List()->IsWindowVisible());
    EXPECT_FALSE(main.Splitter().IsWindowVisible());
    for (UINT id : {CSpooletDlg::kMaximiseId, CSpooletDlg::kRestoreId, CSpooletDlg::kMinimiseId,
                    CSpooletDlg::kCloseId, CSpooletDlg::kMenuId})
        EXPECT_FALSE(main.CaptionButton(id)->IsWindowVisible()) << id;
    EXPECT_EQ(InMain(*main.View()).TopLeft(), CPoint(0, 0));

    main.SendMessage(spoolet::kMsgFullScreen, 0, 0);
    EXPECT_TRUE(main.CaptionButton(CSpooletDlg::kMaximiseId)->IsWindowVisible());
    EXPECT_FALSE(main.CaptionButton(CSpooletDlg::kRestoreId)->IsWindowVisible());
    EXPECT_TRUE(main.List()->IsWindowVisible());
    EXPECT_EQ(InMain(*main.View()).TopLeft(), CPoint(253, 36));
}

TEST_F(MainWindowTest, AResizeAfterASplitterDragPutsTheListBackTo251) {
    CSpooletDlg& main = MakeMain();
    CSplitterControl& bar = main.Splitter();
    Mouse(bar, QEvent::MouseButtonPress, QPoint(1, 100), Qt::LeftButton, Qt::LeftButton);
    // A mouse event's position is relative to the widget that receives it, so the target, x 352 in
    // the main window, is converted by way of the screen into the splitter's own coordinates.
    const QPoint to =
        bar.GetQWidget()->mapFromGlobal(main.GetQWidget()->mapToGlobal(QPoint(352, 300)));
    // A move is caused by no button while the left one is still held, hence the two different
    // values.
    Mouse(bar, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    const CRect dragged = InMain(*main.List());
    EXPECT_GT(dragged.Width(), 300);
    // The view starts right after the splitter, which is 2 pixels wide.
    EXPECT_EQ(InMain(*main.View()).left, dragged.right + 2);
    main.MoveWindow(0, 0, 1500, 800);
    // The resize lays everything out from the fixed width again, so the dragged width is not
    // remembered.
    EXPECT_EQ(InMain(*main.List()).Width(), 251);
    EXPECT_EQ(InMain(*main.View()).left, 253);
}

TEST_F(MainWindowTest, TheCaptureFolderIsTavrinInThePicturesFolderMadePrivate) {
    CSpooletDlg& main = MakeMain();
    const std::string pictures = home_.path().toStdString() + "/Pictures/tavrin";
    struct stat st;
    // The folder is already there because making the main window created it; nothing in the test
    // does.
    ASSERT_EQ(::stat(pictures.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Full rights for the owner and none for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(main.PicDir, pictures + "/");
    // A stored folder whose parent is missing stays as stored.
    main.PicDir = home_.path().toStdString() + "/none/pics";
    main.PrepareCaptureFolder();
    EXPECT_EQ(main.PicDir, home_.path().toStdString() + "/none/pics");
}

TEST_F(MainWindowTest, AColourFileWithoutMainConfigLeavesEveryWindowBlack) {
    // The list and tool bar sections are present, but without the main section they must have no
    // effect either: the list stays black in spite of its red of 200.
    WriteFile("config.xml",
              "<c><ListConfig><R>200</R><G>0</G><B>0</B></ListConfig>"
              "<VideoToolConfig><R>200</R></VideoToolConfig></c>");
    CSpooletDlg& main = MakeMain();
    EXPECT_EQ(PixelOf(main, 600, 20), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(*main.List(), 130, 30), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(*main.View()->Tool(), 600, 20), RGB(0, 0, 0));
    main.DestroyWindow();
    main_.reset();

    // With the main section present, the list's own colour takes effect too.
    WriteFile("config.xml",
              "<c><MainConfig><R>13</R><G>30</G><B>46</B></MainConfig>"
              "<ListConfig><R>23</R><G>39</G><B>54</B></ListConfig></c>");
    CSpooletDlg& coloured = MakeMain();
    EXPECT_EQ(PixelOf(coloured, 600, 20), RGB(13, 30, 46));
    EXPECT_EQ(PixelOf(*coloured.List(), 120, 150), RGB(48, 54, 59));  // the rows' own colour
    EXPECT_EQ(PixelOf(*coloured.List(), 130, 30), RGB(23, 39, 54));
}

TEST_F(MainWindowTest, AStoredWndTopOtherThanOneKeepsTheWindowOnTop) {
    struct Case {
        const char* stored;
        bool onTop;
    };
    // The stored 0 is the telling case: it keeps the window on top just as 2 does, and 1 alone
    // releases it.
    for (const Case& c : {Case{"2", true}, Case{"0", true}, Case{"1", false}}) {
        WriteFile("configData.xml", std::string("<Configuration><WndTop WndTop=\"") + c.stored +
                                        "\" /></Configuration>");
        CSpooletDlg& main = MakeMain();
        EXPECT_EQ(main.IsTopmost(), c.onTop) << c.stored;
        // The tool bar's flag has the opposite sense to the window's state, and a stored 2 becomes
        // a plain 0 here.
        EXPECT_EQ(main.View()->Tool()->notOnTop, c.onTop ? 0 : 1) << c.stored;
        main.DestroyWindow();
        main_.reset();
    }
}

TEST_F(MainWindowTest, TheCloseButtonWritesTheConfigurationAndEndsTheWindow) {
    const std::string clip = Clip("mp4");
    WriteFile("configData.xml", "<Configuration><PicMax PicMax=\"5\" /><vector FileName=\"a.mp4\" "
                                "FilePath=\"" + clip + "\" FileSize=\"12\" /></Configuration>");
    CSpooletDlg& main = MakeMain();
    EXPECT_EQ(main.List()->ListCtrl().GetItemCount(), 1);
    EXPECT_EQ(main.PicMax, 5);
    // Changed in memory alone, so finding it in the file later proves that closing saved it.
    // PicMax, 5 from the file, shows that a loaded value survives the round trip.
    main.PicFormat = "BMP";
    Click(*main.CaptionButton(CSpooletDlg::kCloseId));
    // Closing destroys the children and clears these pointers, while the main object itself is
    // still held by the fixture and can be asked.
    EXPECT_EQ(main.List(), nullptr);
    EXPECT_EQ(main.View(), nullptr);
    std::ifstream in(dir_ + "configData.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<PicFormat PicFormat=\"BMP\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<PicMax PicMax=\"5\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("FilePath=\"" + clip + "\" FileSize=\"12\""), std::string::npos) << text;
}

TEST_F(MainWindowTest, FoldersInPlaceOfTheConfigurationFilesAreToldOnceAndTheDefaultsKept) {
    // A folder under the file's name exists but cannot be read as a file, which is a different
    // case from a missing one.
    ASSERT_TRUE(std::filesystem::create_directory(dir_ + "configData.xml"));
    ASSERT_TRUE(std::filesystem::create_directory(dir_ + "config.xml"));
    RecordDialogs();
    CSpooletDlg& main = MakeMain();
    // Pending events are run so that a message put off until after the start has been shown before
    // the check.
    QCoreApplication::processEvents();
    // Two files are unreadable, yet a single message is expected.
    EXPECT_EQ(shownTexts_, std::vector<std::string>{CSpooletDlg::kConfigUnreadableText});
    EXPECT_EQ(main.PicFormat, "JPEG");
    EXPECT_EQ(main.PicSpan, 10);
    EXPECT_EQ(main.List()->ListCtrl().GetItemCount(), 0);
    Click(*main.CaptionButton(CSpooletDlg::kCloseId));
    // Saving on close must not replace the folder with a file.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "configData.xml"));
}

TEST_F(MainWindowTest, ADamagedListIsKeptAsideToldOnceAndEveryReadableItemKept) {
    ConfigSettings settings;
    settings.picSpan = 20;
    PlayList stored;
    for (const char* name : {"first.mp4", "second.mp4", "third.mp4"})
        stored.push_back(PlayItem{name, dir_ + name, 100, 0, 0});
    ASSERT_TRUE(SaveConfigData(dir_ + "whole.xml", settings, stored));
    std::ifstream in(dir_ + "whole.xml", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text ends where the third name first appears, in the middle of its item. The settings
    // and two complete items come before the cut, hence the span of 20 and the count of 2 below.
    const std::string cut = whole.substr(0, whole.find("third.mp4"));
    WriteFile("configData.xml", cut);
    RecordDialogs();
    CSpooletDlg& main = MakeMain();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTexts_, std::vector<std::string>{CSpooletDlg::kConfigDamagedText});
    EXPECT_EQ(main.List()->ListCtrl().GetItemCount(), 2);
    EXPECT_EQ(main.PicSpan, 20);
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        // Finding the prefix at position 0 is a starts-with test; the rest of the name is left
        // open.
        if (name.rfind("configData.xml.damaged-", 0) == 0) aside.push_back(entry.path().string());
    }
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    // The copy put aside must match the damaged file byte for byte, so nothing the reader dropped
    // is lost.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
              cut);

    // Closing writes a whole file from the two items that were read, which is why the next start
    // has nothing to report.
    Click(*main.CaptionButton(CSpooletDlg::kCloseId));
    main_.reset();
    shownTexts_.clear();
    // The list is shared by the whole program and outlives the window; left as it is, its items
    // would still be there when the file is read again.
    GetPlayList().clear();  // a new start of the program
    CSpooletDlg& again = MakeMain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownTexts_.empty());
    EXPECT_EQ(again.List()->ListCtrl().GetItemCount(), 2);
    EXPECT_EQ(again.PicSpan, 20);
}

}  // namespace
}  // namespace spooletest

namespace spooletest {
namespace {

class StartUpTest : public SpooletTest {};

TEST_F(StartUpTest, AMissingPicturePackageEndsTheProgramWithItsMessage) {
    // This removes a single file, link or empty folder, not a filled one, so the skin entry must
    // be one of these.
    std::filesystem::remove(dir_ + "skin");
    std::vector<std::string> said;
    kvui::test::SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        said.push_back(request.text);
        return IDOK;
    });
    EXPECT_EQ(spoolet::RunSpoolet(), 1);
    // The handler holds a reference to a local of this test, so it is taken out before that goes
    // out of scope.
    kvui::test::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(said, std::vector<std::string>{"加载图片资源失败!"});
    // A failed start must leave no main window registered behind it.
    EXPECT_EQ(GetMainDlg(), nullptr);
}

TEST_F(StartUpTest, EscInAPlaybackWindowLeavesFullScreen) {
    CSpooletDlg& main = MakeMain();
    CDlgVideoView& view = *main.View();
    view.EnterFullScreen();
    // Full screen was entered through the view, and the main window must have been told as well.
    EXPECT_EQ(main.isFullScreen, 1);
    EXPECT_FALSE(view.Tool()->IsWindowVisible());
    CRect r;
    view.Video()->GetWindowRect(&r);
    view.ScreenToClient(&r);
    EXPECT_EQ(r.top, 0);
    // The key goes to the playback surface, the innermost window, and has to take effect in both
    // the view and the main window. Each holds its own full-screen flag, and both must return to
    // 0.
    kvtest::Key(view.Video()->Window(1)->Surface(), Qt::Key_Escape);
    EXPECT_EQ(view.fullScreen, 0);
    EXPECT_EQ(main.isFullScreen, 0);
    EXPECT_TRUE(view.Tool()->IsWindowVisible());
    EXPECT_TRUE(view.Control()->IsWindowVisible());
    view.Video()->GetWindowRect(&r);
    view.ScreenToClient(&r);
    // The video area makes room for the tool bar again, so its top goes from 0 back to the bar's
    // height.
    EXPECT_EQ(r.top, CDlgVideoView::kToolHeight);
    EXPECT_TRUE(main.CaptionButton(CSpooletDlg::kMaximiseId)->IsWindowVisible());
}

}  // namespace
}  // namespace spooletest
