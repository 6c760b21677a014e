// The small dialogs: the about box's stamped version reached through the main menu, the
// message dialogs' texts and answers; and the pictures of the player's windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "FilePlayer/Dialogs/DlgAbout.h"
#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "Platform/Ui/VideoSurface.h"
#include "Testing/Support/Input.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace spooletest {
namespace {

// Brings up the small dialogs and checks their texts, answers and button places, then saves
// pictures of the player's windows. DoModal does not return while its dialog is up, so a handler
// is installed beforehand and does the clicking, measuring or picture taking from inside that
// call. The picture test checks that the images could be saved, not what they look like.
class DialogsTest : public SpooletTest {
protected:
    void TearDown() override {
        // The program path is set outside the fixture, so it is set again here lest the path of
        // one test reach the next.
        spoolet::SetAboutProgramForTests("");
        SpooletTest::TearDown();
    }
};

TEST_F(DialogsTest, TheAboutBoxShowsTheProductVersionStampedIntoTheProgram) {
    CSpooletDlg& main = MakeMain();
    struct Case {
        std::string program;
        std::string shown;
    };
    WriteFile("unstamped", "ELF without a stamp");
    // The first case reads the built program, whose stamp must give V and the product version; the
    // second reads a file that carries no stamp.
    for (const Case& c : {Case{std::string(KV_BIN_DIR) + "/Spoolet", "V" KV_SPOOLET_PRODUCT_VERSION},
                          Case{dir_ + "unstamped", ""}}) {
        spoolet::SetAboutProgramForTests(c.program);
        // Neither case expects a dash, so an about box that never opened fails the comparison.
        std::string shown = "-";
        // Both handlers must be in place before the click on the menu button, because that click
        // leads through the menu, whose item 3 is chosen, into the about box.
        kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 3, true); });
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            auto& about = dynamic_cast<CDlgAbout&>(dialog);
            shown = about.ShownVersion();
            Click(about.OkButton(), QPoint(20, 10));
            return IDCANCEL;
        });
        Click(*main.CaptionButton(CSpooletDlg::kMenuId));
        EXPECT_EQ(shown, c.shown) << c.program;
    }
}

TEST_F(DialogsTest, PlayingNothingOrAMissingFileSaysSo) {
    CSpooletDlg& main = MakeMain();
    RecordDialogs();
    CDlgVideo* area = main.View()->Video();
    area->PlayOrResumeInCurrent("");
    area->PlayOrResumeInCurrent(dir_ + "gone.mp4");
    // This file is missing as well, yet the message is about its format: the extension is checked
    // before the file is looked for.
    area->PlayOrResumeInCurrent(dir_ + "gone.mkv");
    EXPECT_EQ(shownTexts_, (std::vector<std::string>{"未选中播放文件,请选中文件",
                                                     "该文件不存在,无法播放",
                                                     "该文件格式不支持,无法播放"}));
    // None of the three refusals may leave a mark on the window that would have played.
    EXPECT_EQ(area->Window(1)->status, 0);
}

TEST_F(DialogsTest, TheMessageDialogsAnswerByTheirButtons) {
    struct Case {
        // A factory rather than a dialog, so that each case runs on a fresh one.
        std::function<std::unique_ptr<CDlgNotice>()> make;
        UINT button;
        INT_PTR answer;
    };
    const auto error = [] { return std::unique_ptr<CDlgNotice>(new CDlgError()); };
    const auto missing = [] { return std::unique_ptr<CDlgNotice>(new CDlgFileExist()); };
    const auto warn = [] { return std::unique_ptr<CDlgNotice>(new CDlgWarn()); };
    // The right button does not have one fixed meaning: it answers IDOK in the error and
    // missing-file dialogs but IDCANCEL in the warning, where OK has a button of its own.
    for (const Case& c : {Case{error, CDlgNotice::kRightId, IDOK},
                          Case{error, CDlgNotice::kCloseId, IDCANCEL},
                          Case{missing, CDlgNotice::kRightId, IDOK},
                          Case{warn, CDlgNotice::kOkId, IDOK},
                          Case{warn, CDlgNotice::kRightId, IDCANCEL}}) {
        auto dialog = c.make();
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            auto& notice = dynamic_cast<CDlgNotice&>(d);
            CPngButton& b = c.button == CDlgNotice::kOkId      ? notice.OkButton()
                            : c.button == CDlgNotice::kCloseId ? notice.CloseButton()
                                                               : notice.RightButton();
            EXPECT_TRUE(b.IsWindowVisible());
            Click(b, QPoint(10, 10));
            // No case expects -5, so a matching answer must come from the clicked button and not
            // from this handler.
            return -5;
        });
        EXPECT_EQ(dialog->DoModal(), c.answer) << c.button;
    }
}

TEST_F(DialogsTest, TheTwoAnswerButtonsStandApartInsideTheDialog) {
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        auto& notice = dynamic_cast<CDlgNotice&>(d);
        CRect client, ok, right;
        notice.GetClientRect(&client);
        notice.OkButton().GetWindowRect(&ok);
        notice.RightButton().GetWindowRect(&right);
        notice.ScreenToClient(&ok);
        notice.ScreenToClient(&right);
        EXPECT_EQ(client.Width(), 300);
        // A rectangle's right edge lies one past its last pixel, so the strict comparison asks for
        // a gap of at least one pixel between the buttons.
        EXPECT_LT(ok.right, right.left);
        EXPECT_LE(right.right, client.right);
        EXPECT_EQ(right.top, client.bottom - 38);
        return IDCANCEL;
    });
    CDlgWarn().DoModal();
}

// Under Xvfb: the player with four files playing in the 2 x 2 layout, the about box, the three
// message dialogs and the find box.
TEST_F(DialogsTest, Screenshots) {
    // The colour file has to be there before the main window is made, since the window takes its
    // colours from it at the start.
    std::filesystem::copy_file(std::string(KV_BIN_DIR) + "/config.xml", dir_ + "config.xml");
    CSpooletDlg& main = MakeMain();
    const QString dir = kittest::ScreenshotDir();
    std::vector<std::string> clips;
    // The names cover a space, a second format and extra dots; the find box further down looks for
    // the 2024 in the third.
    for (const char* name : {"north gate.mp4", "lobby.avi", "2024.01.05_cam1.mp4", "yard.mp4"}) {
        const std::string path = dir_ + name;
        const bool avi = std::string(name).find(".avi") != std::string::npos;
        std::filesystem::copy_file(Clip(avi ? "avi" : "mp4", kPlayingClipSeconds), path);
        clips.push_back(path);
        AddFile(GetPlayList(), path);
    }
    main.List()->FillRows(GetPlayList());
    CDlgVideo* area = main.View()->Video();
    // Setting the field alone moves nothing: the rectangles are computed next and the windows then
    // placed by them, in that order.
    area->layout = 2;
    area->ComputeLayout();
    area->PlaceWindows();
    for (int i = 0; i < 4; ++i) {
        // Playing goes to the current window, so that is chosen first. Windows count from 1 and
        // clips from 0: with i at 2, the third clip plays in window 3.
        area->current = i + 1;
        area->PlayInCurrent(clips[static_cast<size_t>(i)]);
    }
    area->Window(2)->SpeedUp();
    // The loop left window 4 current; this click selects window 1 for the picture.
    Click(area->Window(1)->Surface(), QPoint(30, 30));
    // All four windows must have a frame before the picture is taken, or some would be saved
    // empty.
    ASSERT_TRUE(WaitFor([&] {
        for (int n = 1; n <= 4; ++n) {
            if (!HasVideoFrame(area->Window(n)->Surface())) return false;
        }
        return true;
    }));
    // Handling one event may queue another, such as a repaint, so several rounds are run before
    // the picture.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(kittest::Shot(main).save(dir + "/spoolet_main.png"));

    Click(main.List()->Button(CDlgList::kFindId));
    kvtest::Type(main.List()->Find()->Edit(), "2024");
    QCoreApplication::processEvents();
    EXPECT_TRUE(kittest::Shot(*main.List()).save(dir + "/spoolet_find.png"));
    area->StopAll();

    // This just arms the handler, so a DoModal has to follow each call. The name is captured by
    // copy because the parameter is gone by the time the handler runs.
    const auto shootModal = [&](const QString& name) {
        kvui::test::SetModalHandler([&, name](CDialog& dialog) -> INT_PTR {
            QCoreApplication::processEvents();
            EXPECT_TRUE(kittest::Shot(dialog).save(dir + "/" + name));
            return IDCANCEL;
        });
    };
    spoolet::SetAboutProgramForTests(std::string(KV_BIN_DIR) + "/Spoolet");
    shootModal("spoolet_about.png");
    CDlgAbout(&main).DoModal();
    shootModal("spoolet_error.png");
    CDlgError error(&main);
    error.SetMessage("该文件格式不支持,无法播放");
    error.DoModal();
    shootModal("spoolet_config_unreadable.png");
    CDlgError unreadable(&main);
    unreadable.SetMessage(CSpooletDlg::kConfigUnreadableText);
    unreadable.DoModal();
    shootModal("spoolet_config_damaged.png");
    CDlgError damaged(&main);
    damaged.SetMessage(CSpooletDlg::kConfigDamagedText);
    damaged.DoModal();
    shootModal("spoolet_file_exist.png");
    CDlgFileExist(&main).DoModal();
    shootModal("spoolet_warn.png");
    CDlgWarn(&main).DoModal();
}

}  // namespace
}  // namespace spooletest
