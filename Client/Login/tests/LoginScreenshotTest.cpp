// Pictures of the login dialog, folded and unfolded, and of the progress window, in each skin.
#include "Client/Login/tests/LoginTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

#include <QPainter>

namespace login_screenshot_test {

// Draws the windows once per skin; the handler below is entered for each modal dialog and tells
// them apart by their type.
TEST(Screenshots, LoginWindowsInBothSkins) {
    for (const char* skinName : {"Nocta", "Cyano"}) {
        const HMODULE skin = LoadSkinLibrary(kittest::SkinFolder(), skinName);
        ASSERT_NE(skin, 0) << skinName;
        // The module is chosen first, because the style sheet is then loaded from it.
        SkinXml::GetInstance()->SetSkinModule(skin);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetShellSkinModule(skin);
        FakeBusiness business;
        business.LoginUserNames = {"admin"};
        const QString prefix = kittest::ScreenshotDir() + "/client_login_" + skinName;
        // Set only while OnButtonLogin runs. The progress window opens inside that call, so the
        // handler is entered a second time and finds its starter here.
        CDlgLogin* started = nullptr;  // the login dialog a login was started from
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            if (auto* login = dynamic_cast<CDlgLogin*>(&dialog)) {
                login->ServerIpEdit().SetWindowText("192.168.1.20");
                login->PortEdit().SetWindowText("5060");
                login->PasswordEdit().SetWindowText("secret");
                // Lets pending layout and paint events run, so the picture shows the entries just
                // made.
                QCoreApplication::processEvents();
                EXPECT_TRUE(kittest::Shot(*login).save(prefix + ".png"));
                login->OnExpand();
                QCoreApplication::processEvents();
                EXPECT_TRUE(kittest::Shot(*login).save(prefix + "_advanced.png"));
                // Folded again before the login, so the progress window is placed below the small
                // form.
                login->OnCollapse();
                login->UserCombo().SetWindowText("admin");
                started = login;
                login->OnButtonLogin();
                started = nullptr;
            } else if (auto* progress = dynamic_cast<CDlgLoginning*>(&dialog)) {
                QCoreApplication::processEvents();
                EXPECT_TRUE(kittest::Shot(*progress).save(prefix + "_progress.png"));
                if (started != nullptr) {
                    // The two windows where the screen shows them, the progress below.
                    CRect from, own;
                    started->GetWindowRect(&from);
                    progress->GetWindowRect(&own);
                    // As wide as the dialog and as high as the span from its top to the progress
                    // window's bottom, which relies on that window standing below.
                    QImage both(from.Width(), own.bottom - from.top, QImage::Format_ARGB32);
                    both.fill(QColor(90, 90, 90));
                    QPainter painter(&both);
                    painter.drawImage(0, 0, kittest::Shot(*started));
                    // Screen positions become picture positions by subtracting the dialog's top
                    // left corner.
                    painter.drawImage(own.left - from.left, own.top - from.top,
                                      kittest::Shot(*progress));
                    // The painter has to let go of the image before it is saved.
                    painter.end();
                    EXPECT_TRUE(both.save(prefix + "_progress_placed.png"));
                }
                // Stays until the worker's result has closed the window by itself.
                uitest::WaitFor([progress] { return !progress->IsInModalLoop(); });
            }
            return IDCANCEL;
        });
        {
            // Both dialogs live in this inner scope, so they are gone before the skin module is
            // freed.
            CDlgLogin login(&business);
            login.SetSkinModule(skin);
            login.HideCloseButton();
            login.DoModal();
            // Started without a login dialog, so it makes no placed picture and writes the plain
            // progress picture again.
            CDlgLoginning progress(&business);
            progress.DoModal();
        }
        // The handler refers to locals of this loop pass and has to be removed before they go.
        kvui::test::SetModalHandler(nullptr);
        SetShellSkinModule(0);
        FreeResourceModule(skin);
    }
}

}  // namespace login_screenshot_test
