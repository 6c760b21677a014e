// Pictures of the program's main frame in each skin as the start-up makes it (the shell's
// navigation bar, the home page with its welcome), for people to look at.
#include "Client/App/tests/AppTestSupport.h"
#include "Client/Frame/tests/StartUpAnswers.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace frame_screenshot_test {

TEST(Screenshots, ProgramFrameInBothSkins) {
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
        apptest::FakeLife life(business);
        kvui::test::SetModalHandler([&business](CDialog& dialog) -> INT_PTR {
            if (auto* init = dynamic_cast<CDlgInit*>(&dialog))
                kvframetest::AnswerStartUp(*init, business);
            return IDCANCEL;
        });
        // Each frame opens the home page anew.
        CUIManager::GetInstance()->SetCurrentId(0);
        {
            std::unique_ptr<IShellFrame> frame = CreateShellFrame(life);
            ASSERT_TRUE(frame->Create(&business));
            frame->SetResolution(1);
            frame->Window()->SetWindowText("Halvo-5100");
            frame->Window()->ShowWindow(SW_SHOW);
            QCoreApplication::processEvents();
            EXPECT_TRUE(frame->Window()->GetQWidget()->grab().save(
                kittest::ScreenshotDir() + "/client_frame_" + skinName + ".png"));
            frame->Window()->DestroyWindow();
        }
        kvui::test::SetModalHandler(nullptr);
        SetShellSkinModule(0);
        FreeResourceModule(skin);
    }
}

}  // namespace frame_screenshot_test
