// The settings window opened from the main menu as a user opens it: its size and place, the
// on-top choice saved and shown again, the capture page's values read and stored, the folder
// browser, and what reaches "configData.xml" at close.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <fstream>
#include <functional>

#include "FilePlayer/Settings/DlgBaseSet.h"
#include "FilePlayer/Settings/DlgKeyboard.h"
#include "FilePlayer/Settings/DlgPicture.h"
#include "FilePlayer/Settings/DlgSet.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "Testing/Support/Input.h"

namespace spooletest {
namespace {

// Adds to the shared fixture a message box handler that answers each box with OK and keeps its
// text in boxes_, and makes the main window before the test body starts.
class SettingsTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        // Set before the main window is made, so that a box raised during its creation is recorded
        // as well.
        kvui::test::SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            boxes_.push_back(request.text);
            return IDOK;
        });
        MakeMain();
    }
    void TearDown() override {
        // The base TearDown does not clear this handler, and it holds this, so it has to go before
        // the fixture does.
        kvui::test::SetMessageBoxHandler(nullptr);
        SpooletTest::TearDown();
    }
    // "设置" chosen in the main menu; in the open window the user does what the step says,
    // then closes it by its close button.
    void InSettings(const std::function<void(CDlgSet&)>& step) {
        kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 1, true); });
        bool opened = false;
        // Runs in place of the settings window's modal loop, while the click below is still being
        // handled. A dialog of another type is cancelled without running the step; opened then
        // stays false and the check at the end fails.
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            auto* settings = dynamic_cast<CDlgSet*>(&dialog);
            if (settings == nullptr) return IDCANCEL;
            opened = true;
            // A failed ASSERT inside a step returns from the step alone, so the window is still
            // closed and the test goes on after InSettings.
            step(*settings);
            Press(settings->Button(CDlgSet::kCloseId));
            return IDCANCEL;
        });
        Click(*main_->CaptionButton(CSpooletDlg::kMenuId));
        // The handler refers to opened and step in this call's frame, so it must not outlive the
        // call.
        kvui::test::SetModalHandler(nullptr);
        EXPECT_TRUE(opened);
    }
    // Keys on a list box, as a user picks an item without opening it.
    static void Key(CWnd& wnd, int key) {
        kvtest::Key(wnd, key);
    }
    // Select all and delete first, so the old value leaves nothing behind. Each char is then typed
    // as one Latin-1 character, so the text has to be plain ASCII.
    static void Retype(CWnd& edit, const std::string& text) {
        kvtest::Key(edit, Qt::Key_A, Qt::ControlModifier);
        kvtest::Key(edit, Qt::Key_Delete);
        for (char c : text) kvtest::Key(edit, 0, Qt::NoModifier, QString(QChar(c)));
    }
    // A file that is missing reads as an empty string, so a search in it fails the test. Call it
    // after the main window's close button, when the settings are expected on disk.
    std::string ConfigText() {
        std::ifstream in(dir_ + "configData.xml");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> boxes_;
};

TEST_F(SettingsTest, TheWindowIs600By400CentredOnTheMainWindowWithTheBasicPageShown) {
    InSettings([&](CDlgSet& settings) {
        CRect r, owner;
        settings.GetWindowRect(&r);
        main_->GetWindowRect(&owner);
        EXPECT_EQ(r.Size(), CSize(600, 400));
        // left + right is twice the centre, which avoids halves. With an owner from 0 to 1001 and
        // the window from 200 to 800 the sums are 1001 and 1000: a difference of 1 is only the
        // rounding of an odd width.
        EXPECT_LE(std::abs((r.left + r.right) - (owner.left + owner.right)), 1);
        EXPECT_LE(std::abs((r.top + r.bottom) - (owner.top + owner.bottom)), 1);
        EXPECT_TRUE(settings.BasePage()->IsWindowVisible());
        EXPECT_FALSE(settings.PicturePage()->IsWindowVisible());
        EXPECT_FALSE(settings.KeyboardPage()->IsWindowVisible());
        EXPECT_TRUE(settings.Button(CDlgSet::kBasePageId).IsSelected());
        EXPECT_FALSE(settings.Button(CDlgSet::kKeyboardPageId).IsWindowVisible());
        Press(settings.Button(CDlgSet::kPicturePageId));
        EXPECT_FALSE(settings.BasePage()->IsWindowVisible());
        EXPECT_TRUE(settings.PicturePage()->IsWindowVisible());
        EXPECT_TRUE(settings.Button(CDlgSet::kPicturePageId).IsSelected());
        EXPECT_FALSE(settings.Button(CDlgSet::kBasePageId).IsSelected());
        CRect page;
        settings.PicturePage()->GetWindowRect(&page);
        settings.ScreenToClient(&page);
        // The page fills the window to its right and bottom edges, 524 by 363, leaving a 76 pixel
        // strip on the left and 37 pixels at the top.
        EXPECT_EQ(page, CRect(76, 37, 600, 400));
    });
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SettingsTest, TheWindowIsDraggedByAnyFreeSpot) {
    InSettings([&](CDlgSet& settings) {
        // One spot above the page, one left of it, and one inside the rectangle that the capture
        // page takes. The start position is read again on each round, so every drag is measured by
        // itself: 30 right and 20 down.
        for (const QPoint at : {QPoint(300, 10), QPoint(40, 300), QPoint(590, 390)}) {
            CRect before;
            settings.GetWindowRect(&before);
            Mouse(settings, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            // Without this turn of the event loop the move would arrive before the drag has begun.
            QCoreApplication::processEvents();  // the posted caption request
            Mouse(settings, QEvent::MouseMove, at + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
            Mouse(settings, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::LeftButton,
                  Qt::NoButton);
            CRect after;
            settings.GetWindowRect(&after);
            EXPECT_EQ(after.TopLeft(), CPoint(before.left + 30, before.top + 20))
                << at.x() << "," << at.y();
        }
    });
}

TEST_F(SettingsTest, SavingAlwaysOnTopKeepsTheMainWindowOnTopAndIsShownAgain) {
    CDlgVideoTool& tool = *main_->View()->Tool();
    InSettings([&](CDlgSet& settings) {
        CComboBox& choice = settings.BasePage()->Choice();
        EXPECT_EQ(choice.GetCurSel(), CDlgBaseSet::kNeverOnTop);
        // One step up from "never on top" reaches "always on top", so this relies on the order of
        // the items in the box.
        Key(choice, Qt::Key_Up);
        ASSERT_EQ(choice.GetLBText(choice.GetCurSel()), "始终置顶");
        Press(settings.BasePage()->SaveButton());
        // Checked while the settings window is still open: the choice takes effect on saving, not
        // on closing.
        EXPECT_TRUE(main_->IsTopmost());
    });
    EXPECT_EQ(boxes_, std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(tool.notOnTop, 0);
    EXPECT_TRUE(tool.Button(CDlgVideoTool::kAlwaysOnTopId).IsWindowVisible());
    EXPECT_FALSE(tool.Button(CDlgVideoTool::kNotOnTopId).IsWindowVisible());
    // The next opening shows the choice; picked again but not saved, nothing changes.
    InSettings([&](CDlgSet& settings) {
        CComboBox& choice = settings.BasePage()->Choice();
        EXPECT_EQ(choice.GetCurSel(), CDlgBaseSet::kAlwaysOnTop);
        Key(choice, Qt::Key_Down);
    });
    EXPECT_TRUE(main_->IsTopmost());
    EXPECT_EQ(tool.notOnTop, 0);
    // The tool bar's own button and the page stay in step.
    Press(tool.Button(CDlgVideoTool::kAlwaysOnTopId));
    // The button pressed above took the main window off the top, and the page has to read that
    // state afresh, not the choice saved earlier.
    InSettings([&](CDlgSet& settings) {
        EXPECT_EQ(settings.BasePage()->Choice().GetCurSel(), CDlgBaseSet::kNeverOnTop);
    });
    Press(tool.Button(CDlgVideoTool::kNotOnTopId));
    Click(*main_->CaptionButton(CSpooletDlg::kCloseId));
    // The stored value has the sense of notOnTop: 0 means on top. A main window that was never put
    // on top writes 1, as the capture page test below expects.
    EXPECT_NE(ConfigText().find("<WndTop WndTop=\"0\" />"), std::string::npos) << ConfigText();
}

TEST_F(SettingsTest, TheCapturePageShowsAndStoresTheValuesByTheirRules) {
    main_->PicFormat = "jpeg";
    main_->PicDir = dir_ + "pics";
    main_->PicSpan = 10;
    main_->PicMax = 100;
    InSettings([&](CDlgSet& settings) {
        Press(settings.Button(CDlgSet::kPicturePageId));
        CDlgPicture& page = *settings.PicturePage();
        // The lower-case "jpeg" still finds its item, so the match ignores case; saving then
        // stores the item's own spelling, "JPEG".
        EXPECT_EQ(page.Format().GetLBText(page.Format().GetCurSel()), "JPEG");
        EXPECT_EQ(page.Folder().GetWindowText(), dir_ + "pics");
        // The path cannot be typed; it changes through the browse button.
        EXPECT_FALSE(page.Folder().IsWindowEnabled());
        EXPECT_EQ(page.Interval().GetWindowText(), "10");
        EXPECT_EQ(page.Count().GetWindowText(), "100");
        // Leading digits count and the rest is dropped, so "12abc" gives 12, while "abc" has no
        // digits to give.
        Retype(page.Interval(), "12abc");
        Retype(page.Count(), "abc");
        Press(page.SaveButton());
    });
    EXPECT_EQ(boxes_, std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(main_->PicFormat, "JPEG");
    EXPECT_EQ(main_->PicSpan, 12);
    EXPECT_EQ(main_->PicMax, kPicMaxMin);  // no number: held at the lowest count
    EXPECT_EQ(main_->PicDir, dir_ + "pics");

    main_->PicFormat = "BMP";
    InSettings([&](CDlgSet& settings) {
        CDlgPicture& page = *settings.PicturePage();
        EXPECT_EQ(page.Format().GetLBText(page.Format().GetCurSel()), "BMP");
        // Leading spaces and a sign are read too: "  -7s" gives -7, which is raised to the lowest
        // interval, 1. The count is too large for a signed 64-bit integer and must end at the
        // upper limit, 9999, not wrap to some other number.
        Retype(page.Interval(), "  -7s");
        Retype(page.Count(), "99999999999999999999");
        Press(page.SaveButton());
        // Saving also writes the corrected values back into the fields, so the user sees what was
        // stored.
        EXPECT_EQ(page.Interval().GetWindowText(), "1");
        EXPECT_EQ(page.Count().GetWindowText(), "9999");
    });
    EXPECT_EQ(main_->PicFormat, "BMP");
    EXPECT_EQ(main_->PicSpan, kPicSpanMin);
    EXPECT_EQ(main_->PicMax, kPicMaxMax);
    // One box for each of the two saves; a corrected value brings no extra message.
    EXPECT_EQ(boxes_.size(), 2u);
    Click(*main_->CaptionButton(CSpooletDlg::kCloseId));
    const std::string text = ConfigText();
    EXPECT_NE(text.find("<PicSpan PicSpan=\"1\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<PicMax PicMax=\"9999\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<PicFormat PicFormat=\"BMP\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<WndTop WndTop=\"1\" />"), std::string::npos) << text;
}

TEST_F(SettingsTest, TheFolderBrowserChangesTheFolderOnlyWhenAFolderIsChosen) {
    const std::string chosen = dir_ + "elsewhere";
    // The folder has to exist before the file dialog can select and accept it.
    std::filesystem::create_directories(chosen);
    main_->PicDir = dir_;
    InSettings([&](CDlgSet& settings) {
        Press(settings.Button(CDlgSet::kPicturePageId));
        CDlgPicture& page = *settings.PicturePage();
        std::string title;
        // The first round cancels the dialog, so the folder shown has to stay as it was.
        kvui::test::SetChooserHandler([&](QFileDialog& d) {
            title = d.windowTitle().toStdString();
            return static_cast<int>(QDialog::Rejected);
        });
        Press(page.BrowseButton());
        EXPECT_EQ(title, u8"文件位置");
        EXPECT_EQ(page.Folder().GetWindowText(), dir_);
        // Replaces the cancelling handler. The choice is made by the dialog's own accept button;
        // the Rejected returned afterwards does not undo it, as the new folder in the field shows.
        kvui::test::SetChooserHandler([&](QFileDialog& d) {
            d.setDirectory(QString::fromStdString(dir_));
            d.selectFile(QString::fromStdString(chosen));
            ClickAccept(d);
            return static_cast<int>(QDialog::Rejected);
        });
        Press(page.BrowseButton());
        EXPECT_EQ(page.Folder().GetWindowText(), chosen);
    });
    // Not saved: the main window keeps its folder.
    EXPECT_EQ(main_->PicDir, dir_);
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace spooletest
