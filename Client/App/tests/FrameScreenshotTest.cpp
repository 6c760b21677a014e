// Pictures of the program's stand-in main window in each skin, for people to look at.
#include "Client/App/MinimalFrame.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace frame_screenshot_test {

TEST(Screenshots, MinimalFrameInBothSkins) {
    // No plug-ins: an empty folder.
    CUIManager::GetInstance()->PlugIns().SetFolder(apptest::TempFolder());
    for (const char* skinName : {"Nocta", "Cyano"}) {
        const HMODULE skin = LoadSkinLibrary(kittest::SkinFolder(), skinName);
        ASSERT_NE(skin, 0) << skinName;
        SkinXml::GetInstance()->SetSkinModule(skin);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetShellSkinModule(skin);
        FakeBusiness business;
        business.UserName = "admin";
        business.PlatformId = "34020000002000000001";
        {
            CMinimalFrame frame;
            ASSERT_TRUE(frame.Create(&business));
            frame.SetResolution(1);
            frame.ShowWindow(SW_SHOW);
            QCoreApplication::processEvents();
            EXPECT_TRUE(frame.GetQWidget()->grab().save(kittest::ScreenshotDir() +
                                                        "/client_frame_" + skinName + ".png"));
            frame.DestroyWindow();
        }
        SetShellSkinModule(0);
        FreeResourceModule(skin);
    }
}

}  // namespace frame_screenshot_test
