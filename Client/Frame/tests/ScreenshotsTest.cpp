// Pictures of the main frame and the shell's dialogs in each skin, for people to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

#include "Client/Frame/CaptionBar.h"
#include "Client/Frame/DlgAbout.h"
#include "Client/Frame/DlgAutoUpdate.h"
#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgForceUserOffline.h"
#include "Client/Frame/DlgModifyPSW.h"
#include "Client/Frame/DlgReconnect.h"
#include "Client/Frame/DlgUnlock.h"
#include "Client/Frame/tests/FakeCaptionFrame.h"
#include "Client/Frame/tests/MainFrameTestSupport.h"
#include "Client/Frame/ShellFrameParts.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace frame_screenshots_test {

// The product's pictures are the installer's; the test draws stand-ins into the image folder
// beside the test program.
void MakeProductPictures(const std::string& imageFolder) {
    // The file names are appended directly, so the folder has to end with a slash.
    const QString folder = QString::fromStdString(imageFolder);
    QDir().mkpath(folder);
    QImage logo(150, 26, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The fill gives the logo a clear background, while the
    // larger picture below is covered completely by its gradient.
    logo.fill(Qt::transparent);
    {
        // The painter lives in a block of its own, because it must have finished with the image
        // before the image is saved.
        QPainter p(&logo);
        p.setPen(QColor(235, 240, 250));
        p.setFont(QFont("Sans", 13, QFont::Bold));
        p.drawText(logo.rect(), Qt::AlignCenter, "Halvo-5100");
    }
    logo.save(folder + "product_logo.png");
    QImage picture(605, 327, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        QLinearGradient g(0, 0, 0, picture.height());
        g.setColorAt(0, QColor(32, 60, 104));
        g.setColorAt(1, QColor(12, 22, 40));
        p.fillRect(picture.rect(), g);
        p.setPen(QColor(220, 230, 245));
        p.setFont(QFont("Sans", 26, QFont::Bold));
        p.drawText(QRect(0, 60, 605, 80), Qt::AlignCenter, "Halvo-5100");
    }
    picture.save(folder + "init_picture.png");
}

class FrameScreenshots : public kvframetest::MainFrameTest,
                         public ::testing::WithParamInterface<const char*> {
protected:
    // The skin name is set in the constructor because gtest calls SetUp later, and the skin has to
    // be chosen by then.
    FrameScreenshots() { skinName_ = GetParam(); }
    void SetUp() override {
        MainFrameTest::SetUp();
        // Drawn before any window is made, so that the pictures are there when a frame or dialog
        // is given this folder.
        MakeProductPictures(images_.Path() + "/");
    }
    void Save(CWnd& wnd, const std::string& name) {
        // The skin is part of the name, so the runs do not overwrite each other: "main" in the
        // first skin becomes frame_main_Nocta.png.
        const QString path = kittest::ScreenshotDir() + "/frame_" + QString::fromStdString(name) +
                             "_" + GetParam() + ".png";
        const QImage image = kittest::Shot(wnd);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(path));
    }
    kvtest::TempFolder images_;
    // Opens the dialog modally and saves its picture once it stands.
    void ShootDialog(CDialog& dialog, const std::string& name,
                     const std::function<void(CDialog&)>& prepare = nullptr) {
        onDialog = nullptr;
        // Takes the place of the fixture's scripts for the rest of the test. Any further dialog
        // that opens on the way is cancelled, so only the one asked for is photographed.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            if (&d != &dialog) return IDCANCEL;
            // Runs with the dialog already open, which lets the caller move the timers on to the
            // state worth showing.
            if (prepare) prepare(d);
            // The condition stays false on purpose: the 100 ms give the dialog time to paint.
            uitest::WaitFor([] { return false; }, 100);
            Save(d, name);
            return IDCANCEL;
        });
        dialog.DoModal();
    }
};

TEST_P(FrameScreenshots, MainFrame) {
    // The shell's own bars are used so that the picture shows the real frame. Only the alarm and
    // the image folder are exchanged.
    MainFrameParts parts = ShellFrameParts(&business_, &ui_);
    parts.alarm = &alarm_;
    parts.imageFolder = images_.Path() + "/";
    CDlgInit* seen = nullptr;
    onInit = [&](CDlgInit& init) -> INT_PTR {
        seen = &init;
        uitest::WaitFor([&] { return init.TotalSteps() == 5; });
        Advance(CDlgInit::kCreateMs);
        // Stops at the first unanswered request, so the picture shows the start-up window in the
        // middle of its work. AnswerAll then lets the start-up go on.
        uitest::WaitFor([&] { return business_.CallCount("QueryUserIDInfo") == 1; });
        Save(init, "init");
        return AnswerAll(init);
    };
    frame_ = std::make_unique<CMainFrame>(&business_, &ui_, std::move(parts));
    ASSERT_TRUE(frame_->Create(1));
    EXPECT_NE(seen, nullptr);
    // A fixed size keeps the pictures of the skins comparable.
    frame_->MoveFrame(0, 0, 1280, 800);
    uitest::WaitFor([] { return false; }, 200);
    Save(*frame_, "main");

    // The settings menu as the operator opens it: under the cursor on the settings button.
    CPngButton& settings = frame_->GetCaptionBar()->Button(CCaptionBar::kSettingButtonId);
    CRect button;
    settings.GetWindowRect(&button);
    // The menu is placed by the cursor, and the fixture's cursor does not follow the mouse events
    // sent below. It is put inside the button, 8 pixels from the left and 4 above the bottom edge.
    cursor_ = POINT{button.left + 8, button.bottom - 4};
    bool shot = false;
    kvui::test::SetMenuHandler([&](CMenu& menu) {
        uitest::PointMenuItem(menu, 1, false);
        QWidget* popup = menu.GetPopupWindow();
        ASSERT_NE(popup, nullptr);
        // The frame with the menu over it, on a canvas that holds both.
        const QRect frameArea(frame_->GetQWidget()->mapToGlobal(QPoint(0, 0)),
                              frame_->GetQWidget()->size());
        // The popup may reach beyond the frame, so both are drawn relative to the corner of their
        // common area. With the frame at (100,50) and the popup at (80,70) that corner is (80,50):
        // the frame goes to (20,0) and the popup to (0,20).
        const QRect area = frameArea.united(popup->geometry());
        QImage screen(area.size(), QImage::Format_ARGB32);
        screen.fill(Qt::black);
        QPainter painter(&screen);
        painter.drawImage(frameArea.topLeft() - area.topLeft(), kittest::Shot(*frame_));
        painter.drawImage(popup->geometry().topLeft() - area.topLeft(), popup->grab().toImage());
        // The painting must be over before the image is saved.
        painter.end();
        shot = screen.save(kittest::ScreenshotDir() + "/frame_settings_menu_" + GetParam() +
                           ".png");
    });
    // The menu opens during these two events, so the handler above runs, and sets shot, before
    // they return.
    Mouse(settings, QEvent::MouseButtonPress, 5, 5, Qt::LeftButton);
    Mouse(settings, QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton);
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_TRUE(shot);
}

TEST_P(FrameScreenshots, Dialogs) {
    business_.UserName = "admin";
    CDlgUnlock unlock(nullptr, &business_);
    unlock.SetSkinModule(skin_);
    unlock.HideCloseButton();
    ShootDialog(unlock, "unlock");

    CDlgModifyPSW password(nullptr, &business_, nullptr);
    password.SetSkinModule(skin_);
    ShootDialog(password, "password");

    CDlgAbout about;
    about.SetSkinModule(skin_);
    about.HideCloseButton();
    ShootDialog(about, "about");

    kvframetest::FakeCaptionFrame captionFrame;
    CDlgAutoUpdate update(nullptr, &captionFrame, ShellProgramFolder());
    update.SetSkinModule(skin_);
    // The update check waits for a delay after opening. The clock is moved past it so that the
    // picture shows the dialog after that step.
    ShootDialog(update, "update", [](CDialog&) { Advance(CDlgAutoUpdate::kCheckDelayMs); });

    // A link that stays down and is not refused, so the ticks below cannot end the dialog or
    // change its sentence.
    struct NoLink : IReconnectOwner {
        bool IsLinkUp() const override { return false; }
        bool IsLocalIpRestricted() const override { return false; }
    } owner;
    CDlgReconnect reconnect(nullptr, &owner);
    reconnect.SetSkinModule(skin_);
    // Three ticks leave two added dots, as the first tick shows the sentence without any.
    ShootDialog(reconnect, "reconnect", [](CDialog&) { Advance(3 * CDlgReconnect::kTimerMs); });

    CDlgForceUserOffline offline(nullptr, &business_);
    offline.SetSkinModule(skin_);
    // The reason that shows the waiting time, here 30 minutes.
    offline.SetOfflineInfo(30, -1108);
    ShootDialog(offline, "offline");

    CDlgFini fini(nullptr, nullptr);
    fini.SetImageFolder(images_.Path() + "/");
    // Three steps of the dots timer are passed, so the picture shows the animation under way.
    ShootDialog(fini, "fini", [](CDialog&) { Advance(3 * CDlgFini::kDotsMs); });
}

// Both tests run once for each skin, which makes four runs. The names go to skinName_ and into the
// picture file names.
INSTANTIATE_TEST_SUITE_P(Screenshots, FrameScreenshots, ::testing::Values("Nocta", "Cyano"));

}  // namespace frame_screenshots_test
