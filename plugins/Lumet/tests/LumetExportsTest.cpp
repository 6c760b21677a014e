// The module as the client program meets it: loaded from its file, every export looked up by
// name, the identity read through the host's own plug-in record.
#include <gtest/gtest.h>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "plugins/Common/tests/support/LoadedPlugInTest.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"

namespace lumet_exports_test {

const char* const kNocta = "\\Skin\\Black\\Nocta.dll";

class LumetExportsTest : public plugintest::LoadedPlugInTest {
protected:
    // The base fixture gets the module file and the skin path once here, so every test in this
    // suite runs against the same pair.
    LumetExportsTest() : LoadedPlugInTest(KV_LUMET_MODULE, kNocta) {}
};

// Lookup is by exact string, so odd spellings such as NotiyAlarmInfo and JudegePrivilege are part
// of the module's interface. Correcting one on one side only would make its lookup fail.
TEST_F(LumetExportsTest, EveryExportIsThereByName) {
    for (const char* name : {"GetPlugInId",
                             "GetPanelBitMapId",
                             "GetNavigationBitMapId",
                             "GetMenuBitmapId",
                             "GetPlugInName",
                             "GetPlugInComment",
                             "GetPlugInSubComment",
                             "InitPlugIn",
                             "UnInitPlugIn",
                             "CreateWnd",
                             "DestroyWnd",
                             "OpenWnd",
                             "CloseWnd",
                             "GetWndHandle",
                             "SetWindowPos",
                             "ShowWindow",
                             "SetParent",
                             "PlugInPreTranslateMessage",
                             "NotifyClose",
                             "PlayVideo",
                             "NotiyAlarmInfo",
                             "JudegePrivilege"}) {
        // EXPECT rather than ASSERT lets the loop go on after a miss, so one run names every
        // export that is absent.
        EXPECT_TRUE(Exports(name)) << name;
    }
}

TEST_F(LumetExportsTest, TheHostReadsTheModulesIdentity) {
    ExpectIdentity({1001, 206, 207, 199, "视频预览", "对前端设备进行实时视频播放",
                    "支持云台、轮巡、组管理等"});
}

// InitPlugIn answers at least 1 on success, so 0 and -1 lie outside the range of handles, while
// 0x7fff is a plausible positive number that was not given out. Each call must answer -4, the code
// for an unknown handle, which differs from the -5 of a known handle without a page.
TEST_F(LumetExportsTest, HandlesTheModuleDidNotGiveAreRefused) {
    auto openWnd = Export<PlugInExport::OpenWndFn>("OpenWnd");
    auto closeWnd = Export<PlugInExport::CloseWndFn>("CloseWnd");
    auto judge = Export<PlugInExport::JudgePrivilegeFn>("JudegePrivilege");
    auto play = Export<PlugInExport::PlayVideoFn>("PlayVideo");
    auto create = Export<PlugInExport::CreateWndFn>("CreateWnd");
    for (int h : {0, -1, 0x7fff}) {
        EXPECT_EQ(openWnd(h, -1), -4) << h;
        EXPECT_EQ(closeWnd(h), -4) << h;
        EXPECT_EQ(judge(h), -4) << h;
        EXPECT_EQ(play(h, "34020000001310000001"), -4) << h;
        EXPECT_EQ(create(h, 1, 0, 0, 100, 100, false), -4) << h;
    }
}

// Follows one handle through its life: after InitPlugIn it is known but has no page, so page calls
// answer -5; after UnInitPlugIn the same kind of call answers -4.
TEST_F(LumetExportsTest, AStartedModuleAnswersAHandleAndWithoutAPageRefusesIt) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    EXPECT_NE(SkinXml::GetInstance()->RootElement(), nullptr);
    const int h = plugIn_.Handle();
    // The second argument is the parent window. With 0 there no page is made, so the calls that
    // follow still meet a module without one.
    EXPECT_EQ(Export<PlugInExport::CreateWndFn>("CreateWnd")(h, 0, 0, 0, 100, 100, false), -5);
    EXPECT_EQ(plugIn_.OpenWnd(-1), -5);
    EXPECT_EQ(plugIn_.CloseWnd(), -5);
    EXPECT_EQ(plugIn_.PlayVideo("34020000001310000001"), -5);
    // No page, no right to it: the business interface is not even asked.
    EXPECT_EQ(plugIn_.JudegePrivilege(), -1201);
    EXPECT_EQ(business_.CallCount("JudegeClientPrivilege"), 0);
    // A record handed over with a valid handle is the module's, also when it has no page.
    auto notify = Export<PlugInExport::NotifyAlarmInfoFn>("NotiyAlarmInfo");
    EXPECT_EQ(notify(h, new AlarmPopupInfo()), -5);
    // A null record gives -1 although the page is missing too, so the record is checked before the
    // page; the other order would give -5.
    EXPECT_EQ(notify(h, nullptr), -1);
    plugIn_.UnInitPlugIn();
    EXPECT_EQ(plugIn_.OpenWnd(-1), -4);
}

TEST_F(LumetExportsTest, ThePageIsMadeHiddenAndShownWhenOpened) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    uitest::RecordingWnd viewBar;
    ASSERT_TRUE(viewBar.CreatePopup(CRect(0, 0, 1000, 700)));
    // IsWindowVisible is true only when every ancestor is visible as well. Without showing the
    // parent, the hidden check below would pass for the wrong reason and the one after OpenWnd
    // would fail.
    viewBar.ShowWindow(SW_SHOW);
    EXPECT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 1, 8, 999, 700, false), 0);
    CWnd* page = CWnd::FromHandle(plugIn_.GetWndHandle());
    ASSERT_NE(page, nullptr);
    // Comparing addresses works because MFC's handle map returns the permanent CWnd object
    // attached to a window, here viewBar itself.
    EXPECT_EQ(page->GetParent(), &viewBar);
    EXPECT_FALSE(page->IsWindowVisible());
    CRect rect;
    page->GetWindowRect(&rect);
    // The last four numbers given to CreateWnd are edges, not a size: 999 and 700 come back as
    // right and bottom, where a width and height would have given 1000 and 708. The parent's
    // origin at 0, 0 lets screen coordinates be compared with the numbers passed in.
    EXPECT_EQ(rect, CRect(1, 8, 999, 700));
    EXPECT_EQ(plugIn_.OpenWnd(-1), 0);
    EXPECT_TRUE(page->IsWindowVisible());
    EXPECT_EQ(Export<int (*)(int, HWND)>("SetParent")(plugIn_.Handle(), 0), 0);
    auto record = std::make_unique<AlarmPopupInfo>();
    record->cameraIds = {"34020000001310000001"};
    // The record is moved away, so it must not be used after this call. With a page the answer is
    // 0, against -5 without one.
    EXPECT_EQ(plugIn_.NotiyAlarmInfo(std::move(record)), 0);
    EXPECT_EQ(plugIn_.CloseWnd(), 0);
    // Closing only hides the page; its window still exists and can be queried. DestroyWnd is what
    // removes it, after which the handle stays known and OpenWnd answers -5.
    EXPECT_FALSE(page->IsWindowVisible());
    plugIn_.DestroyWnd();
    EXPECT_EQ(plugIn_.OpenWnd(-1), -5);
    plugIn_.UnInitPlugIn();
}

// Opening alone starts the device panel's load: the host need not show the page as well.
TEST_F(LumetExportsTest, OpeningThePageStartsLoadingTheDevicePanel) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    uitest::RecordingWnd viewBar;
    ASSERT_TRUE(viewBar.CreatePopup(CRect(0, 0, 1000, 700)));
    viewBar.ShowWindow(SW_SHOW);
    ASSERT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 0, 0, 1000, 700, false), 0);
    // The zero count after CreateWnd ties the listener to OpenWnd, which must add exactly one.
    EXPECT_EQ(business_.CallCount("AddDataUpdateListener"), 0);
    ASSERT_EQ(plugIn_.OpenWnd(-1), 0);
    EXPECT_EQ(business_.CallCount("AddDataUpdateListener"), 1);
    // The camera request need not have been made by the time OpenWnd returns, so the test waits
    // for it instead of checking at once.
    EXPECT_TRUE(uitest::WaitFor([&] { return business_.CallCount("GetCamerRsrc") > 0; }));
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

// The host's window may go first and take the page with it: the module then has no page, and
// UnInitPlugIn touches nothing that went.
TEST_F(LumetExportsTest, APageGoneWithItsHostsWindowIsNotTouchedAgain) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    // Held by pointer so that the window can be destroyed in mid-test, while the module is still
    // started.
    auto viewBar = std::make_unique<uitest::RecordingWnd>();
    ASSERT_TRUE(viewBar->CreatePopup(CRect(0, 0, 800, 600)));
    ASSERT_EQ(plugIn_.CreateWnd(viewBar->GetSafeHwnd(), 0, 0, 800, 600, true), 0);
    ASSERT_NE(plugIn_.GetWndHandle(), 0);
    // Deleting the CWnd destroys its window, and Windows destroys child windows along with their
    // parent. The module must notice this without a call to DestroyWnd, and the later DestroyWnd
    // must cope with having no page.
    viewBar.reset();
    EXPECT_EQ(plugIn_.GetWndHandle(), 0);
    EXPECT_EQ(plugIn_.OpenWnd(-1), -5);
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

// Only a granted right opens the page; what else the business interface answers refuses it.
TEST_F(LumetExportsTest, TheLiveViewRightFailsClosed) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    uitest::RecordingWnd viewBar;
    ASSERT_TRUE(viewBar.CreatePopup(CRect(0, 0, 800, 600)));
    // The page has to exist first: without one JudegePrivilege answers -1201 by itself, and the
    // rows expecting that number would prove nothing.
    ASSERT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 0, 0, 800, 600, true), 0);
    // Each pair holds the interface's answer and the module's. 0, -1200 and -1201 pass through
    // unchanged; anything else becomes -1201, so even a positive 1 is not taken as a grant.
    const long answers[][2] = {{0, 0}, {-1200, -1200}, {-1201, -1201}, {1, -1201}, {-1, -1201}};
    for (const auto& a : answers) {
        // The answer changes between calls on the same page, so a module that remembered the first
        // 0 would fail on the second row.
        business_.SetResult("JudegeClientPrivilege", a[0]);
        EXPECT_EQ(plugIn_.JudegePrivilege(), a[1]) << a[0];
    }
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

// The refusal is negative, so a caller testing for at least 1 cannot mistake it for a handle.
TEST_F(LumetExportsTest, WithoutBusinessTheModuleGivesNoHandle) {
    auto init = Export<PlugInExport::InitPlugInFn>("InitPlugIn");
    EXPECT_EQ(init(nullptr, nullptr), -4);
}

}  // namespace lumet_exports_test
