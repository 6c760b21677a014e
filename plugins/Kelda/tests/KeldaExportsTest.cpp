// The module as the client program meets it: loaded from its file, every export looked up by
// name, the identity read through the host's own plug-in record.
#include <gtest/gtest.h>

#include <memory>

#include "plugins/Common/tests/support/LoadedPlugInTest.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"

namespace kelda_exports_test {

const char* const kNocta = "\\Skin\\Black\\Nocta.dll";

// Loads the module from its file through the base fixture. viewBar_ plays the host's window that
// the page is made in, and a test calls MakeViewBar only when it needs a page.
class KeldaExportsTest : public plugintest::LoadedPlugInTest {
protected:
    KeldaExportsTest() : LoadedPlugInTest(KV_KELDA_MODULE, kNocta) {}
    void MakeViewBar() {
        ASSERT_TRUE(viewBar_.CreatePopup(CRect(0, 0, 1000, 700)));
        // A child counts as visible only while its parent is shown, so the checks on the page's
        // visibility need this window on screen.
        viewBar_.ShowWindow(SW_SHOW);
    }

    uitest::RecordingWnd viewBar_;
};

// The lookup is by exact name, so an export's spelling is part of the contract, JudegePrivilege
// included.
TEST_F(KeldaExportsTest, EveryExportIsThereByNameWithTheModulesIdentity) {
    for (const char* name :
         {"GetPlugInId", "GetPanelBitMapId", "GetNavigationBitMapId", "GetMenuBitmapId",
          "GetPlugInName", "GetPlugInComment", "GetPlugInSubComment", "InitPlugIn",
          "UnInitPlugIn", "CreateWnd", "DestroyWnd", "OpenWnd", "CloseWnd", "GetWndHandle",
          "SetWindowPos", "ShowWindow", "SetParent", "PlugInPreTranslateMessage", "NotifyClose",
          "JudegePrivilege"}) {
        EXPECT_TRUE(Exports(name)) << name;
    }
    ExpectIdentity({1004, 244, 245, 243, "录像管理", "管理录像信息",
                    "支持对录像的查找以及对录像的下载"});
}

// InitPlugIn has not succeeded here, so no handle has been given out. Zero, a negative number and
// a large one are refused alike with -4; GetWndHandle returns the same code cast to a window
// handle.
TEST_F(KeldaExportsTest, HandlesTheModuleDidNotGiveAreRefused) {
    auto openWnd = Export<PlugInExport::OpenWndFn>("OpenWnd");
    auto closeWnd = Export<PlugInExport::CloseWndFn>("CloseWnd");
    auto judge = Export<PlugInExport::JudgePrivilegeFn>("JudegePrivilege");
    auto create = Export<PlugInExport::CreateWndFn>("CreateWnd");
    auto translate = Export<PlugInExport::PreTranslateMessageFn>("PlugInPreTranslateMessage");
    auto handle = Export<PlugInExport::GetWndHandleFn>("GetWndHandle");
    auto setParent = Export<int (*)(int, HWND)>("SetParent");
    MSG msg;
    for (int h : {0, -1, 0x7fff}) {
        EXPECT_EQ(openWnd(h, -1), -4) << h;
        EXPECT_EQ(closeWnd(h), -4) << h;
        EXPECT_EQ(judge(h), -4) << h;
        EXPECT_EQ(create(h, 1, 0, 0, 100, 100, false), -4) << h;
        EXPECT_EQ(translate(h, &msg), -4) << h;
        EXPECT_EQ(handle(h), static_cast<HWND>(-4)) << h;
        EXPECT_EQ(setParent(h, 1), -4) << h;
    }
    // InitPlugIn answers -4 too when it gets no business.
    EXPECT_EQ(Export<PlugInExport::InitPlugInFn>("InitPlugIn")(nullptr, nullptr), -4);
}

// A good handle without a page gives other answers than a bad handle: -1 from opening, closing and
// translating, 0 from GetWndHandle and SetParent. A caller can tell the two states apart.
TEST_F(KeldaExportsTest, BeforeItsWindowTheModuleAnswersNoWindowAndNoRight) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    EXPECT_NE(SkinXml::GetInstance()->RootElement(), nullptr);
    const int h = plugIn_.Handle();
    // The handle is good here; the missing parent window is what gets -4.
    EXPECT_EQ(Export<PlugInExport::CreateWndFn>("CreateWnd")(h, 0, 0, 0, 100, 100, false), -4);
    EXPECT_EQ(plugIn_.OpenWnd(-1), -1);
    EXPECT_EQ(plugIn_.CloseWnd(), -1);
    MSG msg;
    EXPECT_EQ(Export<PlugInExport::PreTranslateMessageFn>("PlugInPreTranslateMessage")(h, &msg),
              -1);
    EXPECT_EQ(plugIn_.GetWndHandle(), 0);
    EXPECT_EQ(Export<int (*)(int, HWND)>("SetParent")(h, 1), 0);
    // The business would grant the right, yet without a page the module answers -1201 and does not
    // even ask, as the call count of 0 shows.
    business_.SetResult("JudegeClientPrivilege", 0);
    EXPECT_EQ(plugIn_.JudegePrivilege(), -1201) << "even with the right";
    EXPECT_EQ(business_.CallCount("JudegeClientPrivilege"), 0);
    plugIn_.UnInitPlugIn();
    // Once the module is shut down the answer turns from -1 back to -4, the same as for a handle
    // never given.
    EXPECT_EQ(plugIn_.OpenWnd(-1), -4);
}

TEST_F(KeldaExportsTest, ThePageIsMadeOnceHiddenAndOpensWithItsList) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    MakeViewBar();
    // The last two numbers are the right and bottom edges, not a width and height: the page ends
    // up at (1, 8, 999, 700). The view bar sits at the screen's origin, so screen and parent
    // positions agree.
    EXPECT_EQ(plugIn_.CreateWnd(viewBar_.GetSafeHwnd(), 1, 8, 999, 700, false), 0);
    CWnd* page = CWnd::FromHandle(plugIn_.GetWndHandle());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), &viewBar_);
    EXPECT_FALSE(page->IsWindowVisible());
    // A second call still reports success, though both its rectangle and its wish to be shown are
    // ignored.
    EXPECT_EQ(plugIn_.CreateWnd(viewBar_.GetSafeHwnd(), 50, 50, 300, 300, true), 0);
    CRect rect;
    page->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(1, 8, 999, 700)) << "the second call moves nothing";
    EXPECT_FALSE(page->IsWindowVisible()) << "nor opens it";
    EXPECT_EQ(plugIn_.OpenWnd(-1), 0);
    EXPECT_TRUE(page->IsWindowVisible());
    EXPECT_EQ(business_.CallCount("GetAllDownloadInfo"), 1);
    // The page takes Escape for itself and stays open, so the key cannot close it as it would an
    // ordinary dialog.
    MSG esc;
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    EXPECT_TRUE(plugIn_.PreTranslateMessage(&esc));
    EXPECT_TRUE(page->IsWindowVisible());
    // Closing hides the page and hands its list to the business once; saving that list waits for
    // DestroyWnd.
    EXPECT_EQ(plugIn_.CloseWnd(), 0);
    EXPECT_FALSE(page->IsWindowVisible());
    EXPECT_EQ(business_.CallCount("SetDownloadInfoList"), 1);
    plugIn_.NotifyClose();
    plugIn_.DestroyWnd();
    // The handle outlives the page, so the answer is -1 and not -4.
    EXPECT_EQ(plugIn_.OpenWnd(-1), -1);
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 1) << "the list is kept at teardown";
    plugIn_.UnInitPlugIn();
}

// The host's window may go first and take the page with it: the module then has no page,
// touches nothing that went, and makes a new one in the next host's window.
TEST_F(KeldaExportsTest, APageGoneWithItsHostsWindowIsForgottenAndMadeAgain) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    // Held by pointer so that the window can be destroyed in the middle of the test, while the
    // module is still running.
    auto viewBar = std::make_unique<uitest::RecordingWnd>();
    ASSERT_TRUE(viewBar->CreatePopup(CRect(0, 0, 1000, 700)));
    ASSERT_EQ(plugIn_.CreateWnd(viewBar->GetSafeHwnd(), 0, 0, 1000, 700, true), 0);
    ASSERT_NE(plugIn_.GetWndHandle(), 0);
    viewBar.reset();
    EXPECT_EQ(plugIn_.GetWndHandle(), 0);
    EXPECT_EQ(plugIn_.OpenWnd(-1), -1);
    EXPECT_EQ(plugIn_.JudegePrivilege(), -1201);
    // Destroying with no page left must do no harm, and the same handle must still be able to make
    // a new page afterwards.
    plugIn_.DestroyWnd();

    MakeViewBar();
    ASSERT_EQ(plugIn_.CreateWnd(viewBar_.GetSafeHwnd(), 0, 0, 1000, 700, false), 0);
    CWnd* page = CWnd::FromHandle(plugIn_.GetWndHandle());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), &viewBar_);
    EXPECT_EQ(plugIn_.OpenWnd(-1), 0);
    EXPECT_TRUE(page->IsWindowVisible());
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

TEST_F(KeldaExportsTest, CreatingShownOpensAndTheRightIsTheRecordManagers) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    MakeViewBar();
    ASSERT_EQ(plugIn_.CreateWnd(viewBar_.GetSafeHwnd(), 0, 0, 1000, 700, true), 0);
    EXPECT_TRUE(CWnd::FromHandle(plugIn_.GetWndHandle())->IsWindowVisible());
    // Only a granted right opens the page.
    const long answers[][2] = {{0, 0}, {-1200, -1201}, {-1201, -1201}, {1, -1201}, {-1, -1201}};
    // Zero is the one answer that grants. A positive 1 counts as a refusal, and -1200 and -1 also
    // come out as -1201, so the host sees a single refusal code.
    for (const auto& a : answers) {
        business_.SetResult("JudegeClientPrivilege", a[0]);
        EXPECT_EQ(plugIn_.JudegePrivilege(), a[1]) << a[0];
    }
    // The right is asked for by its number, 3, as the first argument.
    EXPECT_EQ(business_.LastCall("JudegeClientPrivilege").Arg<int>(0), 3);
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

}  // namespace kelda_exports_test
