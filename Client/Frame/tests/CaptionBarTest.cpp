// The caption bar: its buttons, the window size modes, the menus, the skin switch and the
// stored mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "Business/Settings.h"
#include "Client/Frame/CaptionBar.h"
#include "Client/Frame/DlgAbout.h"
#include "Client/Frame/DlgUnlock.h"
#include "Client/Frame/tests/FakeCaptionFrame.h"
#include "Client/Frame/tests/FrameTestSupport.h"
#include "Platform/Win/Paths.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/Polling.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/MenuCH.h"

namespace caption_bar_test {

// Puts a real CCaptionBar into a visible 1200 pixel popup, with a fake frame that records what the
// bar asks of it. SetUp() makes only the parent, so a test can still change business_, screen_ or
// the image folder before it calls Make().
class CaptionBarTest : public kvframetest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The path of the black skin, so GetSkinType() starts at 0 unless a test sets another path
        // before Make().
        business_.SkinPath = "\\Skin\\Black\\Nocta.dll";
        ASSERT_TRUE(parent_.CreatePopup(CRect(0, 0, 1200, 200)));
        parent_.ShowWindow(SW_SHOW);
    }
    // The image folder and the navigation factory are set before Create(), because the tests
    // expect the logo width and the navigation bar to be in place as soon as Make() returns.
    void Make() {
        bar_ = std::make_unique<CCaptionBar>(&business_, &frame_);
        bar_->SetImageFolder(images_.Path() + "/");
        bar_->SetNavigationFactory([this](CWnd* parent, UINT id) {
            auto nav = std::make_unique<uitest::RecordingWnd>();
            nav->CreateChild(parent, CRect(0, 0, 10, 10), id);
            // Only borrowed: the unique_ptr goes to the caller of the factory, so the pointer must
            // not be used once the bar has let its navigation window go.
            navigation_ = nav.get();
            return std::unique_ptr<CWnd>(std::move(nav));
        });
        ASSERT_TRUE(bar_->Create(CRect(0, 0, 1200, 30), &parent_, 2000));
    }
    // Goes from screen coordinates to those of the bar, so the expected values do not depend on
    // where the popup stands.
    CRect ChildRect(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        bar_->ScreenToClient(&r);
        return r;
    }
    // Sends the notification a button click would send and returns when the bar has handled it, so
    // a test can check the outcome on its next line. Menu commands go the same way, without
    // opening a menu.
    void Command(UINT id) { bar_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The operator's click on a caption button: press and release on the real button.
    static void ClickButton(CWnd& button) {
        Mouse(button, QEvent::MouseButtonPress, 5, 5, Qt::LeftButton);
        Mouse(button, QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton);
    }

    kvtest::TempFolder images_;
    uitest::RecordingWnd parent_;
    kvframetest::FakeCaptionFrame frame_;
    // Declared after the folder, the parent and the frame, so it is destroyed before the objects
    // it was given.
    std::unique_ptr<CCaptionBar> bar_;
    uitest::RecordingWnd* navigation_ = nullptr;
};

TEST_F(CaptionBarTest, ButtonsAndNavigationBarArePlacedFromTheRight) {
    Make();
    // Without a logo file the logo area is 2 pixels wide.
    EXPECT_EQ(bar_->GetLogoWidth(), 2);
    ASSERT_NE(navigation_, nullptr);
    // The left edge is the logo width plus 5, so 2 + 5 = 7. The right edge, 1200 - 185 = 1015,
    // ends 12 pixels before the leftmost button at 1027.
    EXPECT_EQ(ChildRect(*navigation_), CRect(7, 0, 1200 - 185, 30));
    // The positions hold for a bar 1200 pixels wide. Maximise and restore share x = 1153, and a
    // fresh bar shows restore of the two.
    const struct {
        UINT id;
        int x;
        bool shown;
    } cases[] = {
        {CCaptionBar::kCloseButtonId, 1174, true},    {CCaptionBar::kMaxButtonId, 1153, false},
        {CCaptionBar::kRestoreButtonId, 1153, true},  {CCaptionBar::kMinButtonId, 1132, true},
        {CCaptionBar::kSettingButtonId, 1102, true},  {CCaptionBar::kSkinButtonId, 1077, true},
        {CCaptionBar::kLockButtonId, 1052, true},     {CCaptionBar::kSwitchUserButtonId, 1027, true},
    };
    for (const auto& c : cases) {
        CPngButton& button = bar_->Button(c.id);
        EXPECT_EQ(ChildRect(button), CRect(c.x, 1, c.x + 20, 21)) << c.id;
        EXPECT_EQ(button.IsWindowVisible() != FALSE, c.shown) << c.id;
    }
}

TEST_F(CaptionBarTest, LogoWidthPlacesTheNavigationBar) {
    QImage logo(120, 20, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    // The file must exist before Make(), since the positions are checked as soon as the bar has
    // been created.
    ASSERT_TRUE(logo.save(QString::fromStdString(images_.File("product_logo.png"))));
    Make();
    // The picture's 120 pixels plus the 2 that the area has without a logo. The navigation bar
    // then starts 5 further on, at 127.
    EXPECT_EQ(bar_->GetLogoWidth(), 122);
    EXPECT_EQ(ChildRect(*navigation_).left, 127);
    int w = 0, h = 0;
    CCaptionBar::GetPNGWidthHeight(images_.File("product_logo.png"), &w, &h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 20);
    // The text is longer than the 24 bytes up to the end of a PNG's width and height fields, so
    // there are bytes to read where the sizes would stand.
    std::ofstream(images_.File("bad.png")) << "not a picture at all, but long enough";
    // Both variables still hold 120 and 20 from the good file, so the zeros show that a refused
    // file resets them.
    CCaptionBar::GetPNGWidthHeight(images_.File("bad.png"), &w, &h);
    // Its "sizes" are far beyond any picture: none is taken.
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// Mode 0 is maximised, mode 1 is 1024 by 768 and mode 2 is 1280 by 1024. A sized window stands at
// the top of the screen, centred across it: with a screen 1920 wide, mode 1 starts at (1920 -
// 1024) / 2 = 448 and ends at 448 + 1024 = 1472.
TEST_F(CaptionBarTest, ResolutionModesMoveAndSizeTheWindow) {
    Make();
    bar_->SetResolutionMode(0);
    EXPECT_EQ(frame_.state, ICaptionFrame::kShowMaximized);
    Command(CCaptionBar::kResolution1024Command);
    EXPECT_EQ(frame_.state, ICaptionFrame::kShowNormal);
    EXPECT_EQ(frame_.placed, CRect(448, 0, 1472, 768));
    EXPECT_EQ(bar_->GetResolutionMode(), 1);
    EXPECT_TRUE(bar_->Button(CCaptionBar::kMaxButtonId).IsWindowVisible());
    EXPECT_FALSE(bar_->Button(CCaptionBar::kRestoreButtonId).IsWindowVisible());
    // Emptied so that the next check sees only what the repeated command does: choosing the mode
    // in use must not reach the frame.
    frame_.calls.clear();
    Command(CCaptionBar::kResolution1024Command);  // already in mode 1
    EXPECT_TRUE(frame_.calls.empty());
    Command(CCaptionBar::kResolution1280Command);
    // Centred in the same way: (1920 - 1280) / 2 = 320, and 320 + 1280 = 1600.
    EXPECT_EQ(frame_.placed, CRect(320, 0, 1600, 1024));
    Command(CCaptionBar::kMaxButtonId);
    EXPECT_EQ(bar_->GetResolutionMode(), 0);
    // Maximising remembers the mode it leaves, here 2, as the one to restore.
    EXPECT_EQ(bar_->GetLastResolutionMode(), 2);
    Command(CCaptionBar::kFullScreenCommand);  // already maximised: the last mode stays
    EXPECT_EQ(bar_->GetLastResolutionMode(), 2);
    // This works only because the repeated full screen command above did not store mode 0 as the
    // last mode; restore would otherwise have no size to go back to.
    Command(CCaptionBar::kRestoreButtonId);
    EXPECT_EQ(frame_.placed, CRect(320, 0, 1600, 1024));
    EXPECT_EQ(bar_->GetResolutionMode(), 2);
}

// Nothing but mode 0 has been used here, so there is no earlier size to return to and the double
// click falls back to mode 1.
TEST_F(CaptionBarTest, DoubleClickAfterAFreshStartRestoresTo1024) {
    Make();
    bar_->SetResolutionMode(0);
    Mouse(*bar_, QEvent::MouseButtonDblClick, 300, 10, Qt::LeftButton);
    EXPECT_EQ(bar_->GetResolutionMode(), 1);
    EXPECT_EQ(frame_.placed, CRect(448, 0, 1472, 768));
    // From a sized window the same double click maximises again, so it works as a toggle.
    Mouse(*bar_, QEvent::MouseButtonDblClick, 300, 10, Qt::LeftButton);
    EXPECT_EQ(frame_.state, ICaptionFrame::kShowMaximized);
    EXPECT_EQ(bar_->GetResolutionMode(), 0);
}

TEST_F(CaptionBarTest, NarrowScreenPutsTheWindowPartlyOff) {
    // Set before Make(), so that the bar works with the small screen from its start.
    screen_ = SIZE{800, 600};
    Make();
    bar_->SetResolutionMode(2);
    // (800 - 1280) / 2 = -240: the centred position is not held back at the screen's left edge, so
    // the window hangs over on both sides.
    EXPECT_EQ(frame_.placed.left, -240);
}

// Minimised is a state of the frame and not a resolution mode, so the bar must still report the
// size chosen before.
TEST_F(CaptionBarTest, MinimiseKeepsTheMode) {
    Make();
    bar_->SetResolutionMode(1);
    Command(CCaptionBar::kMinButtonId);
    EXPECT_EQ(frame_.state, ICaptionFrame::kShowMinimized);
    EXPECT_EQ(bar_->GetResolutionMode(), 1);
}

TEST_F(CaptionBarTest, ModeIsStoredAsSettingFourWhenTheBarGoes) {
    Make();
    bar_->SetResolutionMode(2);
    // Destroyed by the test itself, because the mode is written while the window goes and has to
    // be read afterwards. It is stored as text, mode 2 as "2", and saved once.
    bar_->DestroyWindow();
    EXPECT_STREQ(business_.Cavels[Setting::kResolution].PrimaryValue, "2");
    EXPECT_EQ(business_.CallCount("SaveCavel"), 1);
}

TEST_F(CaptionBarTest, SettingsMenuOrderAndChecks) {
    Make();
    bar_->SetResolutionMode(1);
    CMenuCH menu, resolutions;
    bar_->BuildSettingsMenu(menu, resolutions);
    // Item 0 opens the resolution submenu and is left out of the comparison; the loop sets items 1
    // to 5 against ids[0] to ids[4].
    ASSERT_EQ(menu.GetMenuItemCount(), 6);
    const UINT ids[] = {CCaptionBar::kPasswordCommand, CCaptionBar::kFullScreenCommand,
                        CCaptionBar::kUpdateCommand, CCaptionBar::kManualCommand,
                        CCaptionBar::kAboutCommand};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menu.GetMenuItemID(i + 1), ids[i]);
    // The resolution entries belong to the submenu, so their check marks are asked of that object.
    // Mode 1 marks its own entry alone, and the full screen entry of the main menu stays unmarked
    // because the window is not maximised.
    EXPECT_TRUE(resolutions.GetMenuState(CCaptionBar::kResolution1024Command, 0) & MF_CHECKED);
    EXPECT_FALSE(resolutions.GetMenuState(CCaptionBar::kResolution1280Command, 0) & MF_CHECKED);
    EXPECT_FALSE(menu.GetMenuState(CCaptionBar::kFullScreenCommand, 0) & MF_CHECKED);
}

// Gives the texts in menu order. The cast is unchecked, so the menu passed in has to be a CMenuCH.
std::vector<std::string> ItemTexts(CMenu& menu) {
    std::vector<std::string> texts;
    for (const auto& item : static_cast<CMenuCH&>(menu).Items()) texts.push_back(item->text);
    return texts;
}

// Follows the operator's whole way: click, open menu, choice, dialog. Both handlers are set before
// the click, because the menu and the dialog are answered while the click is still being handled.
TEST_F(CaptionBarTest, SettingsButtonShowsTheMenuUntilAboutIsChosenAndTheAboutBoxOpens) {
    Make();
    std::vector<std::string> texts;
    bool openDuringHandler = false;
    // Texts and visibility are copied while the menu is open, for checking after the click has
    // returned.
    kvui::test::SetMenuHandler([&](CMenu& menu) {
        texts = ItemTexts(menu);
        openDuringHandler = menu.GetPopupWindow() && menu.GetPopupWindow()->isVisible();
        uitest::PointMenuItem(menu, 5, true);  // "关于"
    });
    bool aboutShown = false;
    HandleModals([&](CDialog& d) -> INT_PTR {
        // The class tells which dialog opened; the visibility check makes sure that it is really
        // on the screen.
        aboutShown = dynamic_cast<CDlgAbout*>(&d) != nullptr && d.IsWindowVisible();
        return IDCANCEL;
    });
    ClickButton(bar_->Button(CCaptionBar::kSettingButtonId));
    // The handler refers to locals of this test, so it is taken away before they end.
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_TRUE(openDuringHandler);
    EXPECT_EQ(texts, (std::vector<std::string>{"分辨率", "修改密码", "全屏", "检查新版本",
                                               "用户手册", "关于"}));
    EXPECT_TRUE(aboutShown);
}

TEST_F(CaptionBarTest, SettingsMenuDismissedChoosesNothing) {
    Make();
    bool shown = false;
    // Only looks at the menu and picks nothing, which stands for an operator who dismisses it.
    kvui::test::SetMenuHandler([&](CMenu& menu) { shown = menu.GetPopupWindow() != nullptr; });
    int dialogs = 0;
    HandleModals([&](CDialog&) -> INT_PTR {
        ++dialogs;
        return IDCANCEL;
    });
    ClickButton(bar_->Button(CCaptionBar::kSettingButtonId));
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs, 0);
    // A dismissed menu must send no command, so neither a dialog nor a call to the frame may
    // follow.
    EXPECT_TRUE(frame_.calls.empty());
}

TEST_F(CaptionBarTest, ResolutionChosenFromTheSettingsSubmenuIsApplied) {
    Make();
    // Starts from mode 0, so that mode 2 at the end can only come from the submenu.
    bar_->SetResolutionMode(0);
    kvui::test::SetMenuHandler([&](CMenu& menu) {
        uitest::PointMenuItem(menu, 0, false);  // "分辨率" opens its submenu
        QWidget* sub = nullptr;
        // The submenu opens some time after its entry is chosen, so this waits until the active
        // popup is no longer the main menu. A failed ASSERT leaves only this handler, not the
        // test; the mode then stays 0 and the last check fails.
        ASSERT_TRUE(uitest::WaitFor([&] {
            sub = QApplication::activePopupWidget();
            return sub != nullptr && sub != menu.GetPopupWindow();
        }));
        // Its second item, "分辨率 1280*1024", 20 pixels high each.
        const QPoint at(75, 30);
        // With rows of 20 pixels the second one covers y from 20 to 39, so y = 30 hits its middle.
        kvtest::MoveTo(sub, at);
        kvtest::Click(sub, at);
    });
    ClickButton(bar_->Button(CCaptionBar::kSettingButtonId));
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_EQ(bar_->GetResolutionMode(), 2);
}

TEST_F(CaptionBarTest, SkinButtonsMenuSwitchesTheSkin) {
    Make();
    // The frame has to agree to the restart, or the new path would not be stored.
    frame_.agreeToRestart = true;
    std::vector<std::string> texts;
    kvui::test::SetMenuHandler([&](CMenu& menu) {
        texts = ItemTexts(menu);
        uitest::PointMenuItem(menu, 1, true);  // "深蓝风格"
    });
    ClickButton(bar_->Button(CCaptionBar::kSkinButtonId));
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_EQ(texts, (std::vector<std::string>{"墨黑风格", "深蓝风格"}));
    EXPECT_EQ(business_.SkinPath, "\\Skin\\Blue\\Cyano.dll");
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(frame_.calls.empty());
    EXPECT_EQ(frame_.calls.back(), "RestartForSkin");
}

// Goes through three cases in turn: the skin in use does nothing, another skin with the restart
// declined keeps the old path, and with the restart agreed the new path is stored and the frame is
// told to restart.
TEST_F(CaptionBarTest, SkinSwitchStoresThePathAndRestarts) {
    Make();
    EXPECT_EQ(bar_->GetSkinType(), 0);
    CMenuCH skins;
    bar_->BuildSkinMenu(skins);
    EXPECT_TRUE(skins.GetMenuState(CCaptionBar::kBlackSkinCommand, 0) & MF_CHECKED);
    Command(CCaptionBar::kBlackSkinCommand);  // the skin in use
    EXPECT_TRUE(frame_.calls.empty());
    frame_.agreeToRestart = false;
    Command(CCaptionBar::kBlueSkinCommand);
    // The path must not change before the operator agrees, or the next start would bring a skin
    // that was declined.
    EXPECT_EQ(business_.SkinPath, "\\Skin\\Black\\Nocta.dll");
    frame_.agreeToRestart = true;
    Command(CCaptionBar::kBlueSkinCommand);
    EXPECT_EQ(business_.SkinPath, "\\Skin\\Blue\\Cyano.dll");
    EXPECT_EQ(frame_.calls.back(), "RestartForSkin");
}

TEST_F(CaptionBarTest, UnknownSkinPathChecksNeitherAndAsksForBoth) {
    business_.SkinPath = "Nocta.dll";  // no backslash
    Make();
    // -1 equals neither skin's number, so neither command counts as the skin in use and both lead
    // to the question.
    EXPECT_EQ(bar_->GetSkinType(), -1);
    // Declining keeps the unknown path, so the second command meets the same state as the first
    // and asks again.
    frame_.agreeToRestart = false;
    Command(CCaptionBar::kBlackSkinCommand);
    Command(CCaptionBar::kBlueSkinCommand);
    EXPECT_EQ(frame_.calls, (std::vector<std::string>{"ConfirmSkinRestart", "ConfirmSkinRestart"}));
}

TEST_F(CaptionBarTest, PasswordChangeTellsTheFrame) {
    // The same text is typed as the old password below.
    business_.Password = "pw";
    Make();
    // Takes the place of the real change: it returns 0 and reports through the flag that the
    // password was changed.
    bar_->SetChangePassword([](const char*, bool& changed) -> long {
        changed = true;
        return 0;
    });
    HandleModals([](CDialog& d) -> INT_PTR {
        auto edit = [&](UINT id) { return d.GetDlgItem(static_cast<int>(id)); };
        edit(CDlgModifyPSW::kOldEditId)->SetWindowText("pw");
        edit(CDlgModifyPSW::kNewEditId)->SetWindowText("new");
        edit(CDlgModifyPSW::kConfirmEditId)->SetWindowText("new");
        // Confirms the filled dialog as its OK button would. The IDCANCEL returned after it must
        // not undo the change.
        d.OnOK();
        return IDCANCEL;
    });
    Command(CCaptionBar::kPasswordCommand);
    // The news goes to the parent window as a message, and exactly once for one change.
    EXPECT_EQ(parent_.Of(WM_PASSWORD_CHANGED).size(), 1u);
}

TEST_F(CaptionBarTest, LockAndAboutOpenWithoutCloseButton) {
    Make();
    std::vector<std::string> opened;
    HandleModals([&](CDialog& d) -> INT_PTR {
        // GetDlgItem gives null for an id the dialog does not have, so null means that there is no
        // close button.
        EXPECT_EQ(d.GetDlgItem(CDlgBaseMode::kCloseButtonId), nullptr);
        // Recording the classes in one list checks both that each command opens its own box and
        // that it opens just one.
        if (dynamic_cast<CDlgUnlock*>(&d)) opened.push_back("unlock");
        if (dynamic_cast<CDlgAbout*>(&d)) opened.push_back("about");
        d.EndDialog(IDOK);
        return IDOK;
    });
    Command(CCaptionBar::kLockButtonId);
    Command(CCaptionBar::kAboutCommand);
    EXPECT_EQ(opened, (std::vector<std::string>{"unlock", "about"}));
}

TEST_F(CaptionBarTest, CloseAndSwitchUserGoToTheFrame) {
    Make();
    Command(CCaptionBar::kCloseButtonId);
    Command(CCaptionBar::kSwitchUserButtonId);
    // The bar only passes these two requests on; the fake records them and the bar's window stays.
    EXPECT_EQ(frame_.calls, (std::vector<std::string>{"Exit", "SwitchUser"}));
}

TEST_F(CaptionBarTest, PressOnTheBackgroundAsksTheFrameToMove) {
    Make();
    Mouse(*bar_, QEvent::MouseButtonPress, 300, 12, Qt::LeftButton);
    // The message may reach the parent only after the event loop has run, hence the wait. Its
    // result is not used, because the ASSERT below reports a missing message and also guards the
    // access to element 0.
    uitest::WaitFor([&] { return !parent_.Of(WM_LBUTTONDOWN).empty(); }, 2000);
    ASSERT_EQ(parent_.Of(WM_LBUTTONDOWN).size(), 1u);
    // The point travels in wParam, x in the low word and y in the high word, whereas an ordinary
    // WM_LBUTTONDOWN carries it in lParam.
    EXPECT_EQ(parent_.Of(WM_LBUTTONDOWN)[0].wParam, MAKEWPARAM(300, 12));
}

TEST_F(CaptionBarTest, ManualNameStartsWithTheProductTitleBesideTheProgram) {
    Make();
    bar_->SetProductTitle("视频监控");
    const std::string path = bar_->ManualPath();
    // The title is put directly before the fixed part of the name, without a separator.
    EXPECT_EQ(path, kvwin::GetProgramFolder() + u8"/视频监控Halvo-5100_用户使用手册.pdf");
}

// 用户手册 in the settings menu: the desktop's viewer (xdg-open) opens the manual beside the
// program, and without one the operator is told that none is installed.
TEST_F(CaptionBarTest, UserManualOpensTheManualOrSaysNoneIsInstalled) {
    kvtest::TempFolder bin;
    const std::string opened = bin.Path() + "/opened";
    {
        // The block closes the stream at its end, so the script is complete before anything runs
        // it.
        std::ofstream opener(bin.Path() + "/xdg-open");
        // Written whole and then moved into place, so that the test never reads half of it.
        opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << ".part' && mv '" << opened
               << ".part' '" << opened << "'\n";
    }
    ::chmod((bin.Path() + "/xdg-open").c_str(), 0755);
    // Copied before setenv changes the variable, and needed to put it back at the end. A
    // std::string must not be built from the null that getenv gives for an unset variable.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.Path() + ":" + path).c_str(), 1);
    // The case without a manual comes first, because it checks that the opened file does not
    // exist, and the other case creates it.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        Make();
        bar_->SetProductTitle("视频监控");
        if (installed) std::ofstream(bar_->ManualPath()) << "%PDF-1.4";
        boxes_.clear();
        HandleModals(nullptr);
        kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 4, true); });
        ClickButton(bar_->Button(CCaptionBar::kSettingButtonId));
        kvui::test::SetMenuHandler(nullptr);
        if (installed) {
            EXPECT_TRUE(boxes_.empty());
            // The opener runs as a process of its own, so its file may appear some time after the
            // click has returned.
            EXPECT_TRUE(kvtest::Eventually([&] { return std::ifstream(opened).good(); }));
            std::string argument;
            std::getline(std::ifstream(opened), argument);
            EXPECT_EQ(argument, bar_->ManualPath());
            // The manual was written beside the program and not in a temporary folder, so it has
            // to be removed here or it would be found by the next run.
            std::remove(bar_->ManualPath().c_str());
        } else {
            EXPECT_EQ(boxes_, std::vector<std::string>{"没有安装用户手册"});
            EXPECT_FALSE(std::ifstream(opened).good());
        }
        // Each turn makes a new bar with the same id in the same parent, so the old one goes
        // first.
        bar_->DestroyWindow();
        bar_.reset();
    }
    ::setenv("PATH", path.c_str(), 1);
}

}  // namespace caption_bar_test
