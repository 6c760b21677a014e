// Pictures of the login dialog, folded and unfolded, and of the progress window, in each skin.
#include "Client/Login/tests/LoginTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace login_screenshot_test {

TEST(Screenshots, LoginWindowsInBothSkins) {
    for (const char* skinName : {"Nocta", "Cyano"}) {
        const HMODULE skin = LoadSkinLibrary(kittest::SkinFolder(), skinName);
        ASSERT_NE(skin, 0) << skinName;
        SkinXml::GetInstance()->SetSkinModule(skin);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetShellSkinModule(skin);
        FakeBusiness business;
        business.LoginUserNames = {"admin"};
        const QString prefix = kittest::ScreenshotDir() + "/client_login_" + skinName;
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            if (auto* login = dynamic_cast<CDlgLogin*>(&dialog)) {
                login->ServerIpEdit().SetWindowText("192.168.1.20");
                login->PortEdit().SetWindowText("5060");
                login->PasswordEdit().SetWindowText("secret");
                QCoreApplication::processEvents();
                EXPECT_TRUE(kittest::Shot(*login).save(prefix + ".png"));
                login->OnExpand();
                QCoreApplication::processEvents();
                EXPECT_TRUE(kittest::Shot(*login).save(prefix + "_advanced.png"));
            } else if (auto* progress = dynamic_cast<CDlgLoginning*>(&dialog)) {
                QCoreApplication::processEvents();
                EXPECT_TRUE(kittest::Shot(*progress).save(prefix + "_progress.png"));
                uitest::WaitFor([progress] { return !progress->IsInModalLoop(); });
            }
            return IDCANCEL;
        });
        {
            CDlgLogin login(&business);
            login.SetSkinModule(skin);
            login.HideCloseButton();
            login.DoModal();
            CDlgLoginning progress(&business);
            progress.DoModal();
        }
        kvui::test::SetModalHandler(nullptr);
        SetShellSkinModule(0);
        FreeResourceModule(skin);
    }
}

}  // namespace login_screenshot_test
