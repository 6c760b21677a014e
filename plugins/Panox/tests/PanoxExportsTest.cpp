// The module as the client program meets it: loaded from its file, every export looked up by
// name, the identity read through the host's own plug-in record.
#include <gtest/gtest.h>

#include "plugins/Common/tests/support/LoadedPlugInTest.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"
#include "Platform/Ui/Pointer.h"
#include "plugins/Panox/Panel/DlgDeviceGroup.h"

#include <QApplication>

namespace panox_exports_test {

const char* const kNocta = "\\Skin\\Black\\Nocta.dll";

// Hands the module path and the skin to the base fixture, whose plugIn_, business_ and Export the
// tests share. A test that calls InitPlugIn also calls UnInitPlugIn before it ends.
class PanoxExportsTest : public plugintest::LoadedPlugInTest {
protected:
    PanoxExportsTest() : LoadedPlugInTest(KV_PANOX_MODULE, kNocta) {}
    // The rest of the message is zero, so the module has only the code to go by.
    static MSG Message(UINT code) {
        MSG msg{};
        msg.message = code;
        return msg;
    }
};

TEST_F(PanoxExportsTest, TheHostReadsTheModulesIdentity) {
    ExpectIdentity({1007, 270, 271, 275, "解码上墙", "解码上墙策略配置和同步", ""});
}

// InitPlugIn is not called here, so even the positive 0x7fff names no plug-in. Status exports
// answer -4, while GetWndHandle answers 0 because its result is a window handle.
TEST_F(PanoxExportsTest, HandlesOfZeroAndBelowAreRefused) {
    auto openWnd = Export<PlugInExport::OpenWndFn>("OpenWnd");
    auto closeWnd = Export<PlugInExport::CloseWndFn>("CloseWnd");
    auto judge = Export<PlugInExport::JudgePrivilegeFn>("JudegePrivilege");
    auto create = Export<PlugInExport::CreateWndFn>("CreateWnd");
    auto destroy = Export<PlugInExport::DestroyWndFn>("DestroyWnd");
    // The function type is written out by hand; a lookup by name cannot check it, so it has to
    // match the export's real signature.
    auto setParent = Export<int (*)(int, HWND)>("SetParent");
    auto translate = Export<PlugInExport::PreTranslateMessageFn>("PlugInPreTranslateMessage");
    auto handle = Export<PlugInExport::GetWndHandleFn>("GetWndHandle");
    auto notifyClose = Export<PlugInExport::NotifyCloseFn>("NotifyClose");
    MSG msg = Message(WM_HOST_LINK_RESTORED);
    for (int h : {0, -1, -4, 0x7fff}) {
        EXPECT_EQ(openWnd(h, -1), -4) << h;
        EXPECT_EQ(closeWnd(h), -4) << h;
        EXPECT_EQ(judge(h), -4) << h;
        EXPECT_EQ(create(h, 1, 0, 0, 100, 100, false), -4) << h;
        EXPECT_EQ(destroy(h), -4) << h;
        EXPECT_EQ(setParent(h, 1), -4) << h;
        EXPECT_EQ(translate(h, &msg), -4) << h;
        EXPECT_EQ(handle(h), 0) << h;
        // There is no result to compare: the call only has to return.
        notifyClose(h);
    }
}

// Covers the time between InitPlugIn and CreateWnd: the handle is valid, so calls that need the
// page answer 0 instead of the -4 of an unknown handle.
TEST_F(PanoxExportsTest, BeforeItsPageTheModuleAnswersWithoutEffect) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    EXPECT_NE(SkinXml::GetInstance()->RootElement(), nullptr);
    const int h = plugIn_.Handle();
    // Without a page the module gives -1201 itself; the zero call count shows that the business
    // object was not asked.
    EXPECT_EQ(plugIn_.JudegePrivilege(), -1201);
    EXPECT_EQ(business_.CallCount("JudegeClientPrivilege"), 0);
    MSG restored = Message(WM_HOST_LINK_RESTORED);
    EXPECT_EQ(Export<PlugInExport::PreTranslateMessageFn>("PlugInPreTranslateMessage")(h, &restored),
              0);
    EXPECT_EQ(plugIn_.OpenWnd(-1), 0);
    EXPECT_EQ(plugIn_.CloseWnd(), 0);
    EXPECT_EQ(plugIn_.GetWndHandle(), 0);
    EXPECT_EQ(Export<int (*)(int, HWND)>("SetParent")(h, 1), 0);
    // A zero parent is refused even with a valid handle, here and in CreateWnd below.
    EXPECT_EQ(Export<int (*)(int, HWND)>("SetParent")(h, 0), -4);
    EXPECT_EQ(Export<PlugInExport::CreateWndFn>("CreateWnd")(h, 0, 0, 0, 100, 100, false), -4);
    plugIn_.UnInitPlugIn();
    // The handle ends with UnInitPlugIn, so the call that gave 0 above now gives -4.
    EXPECT_EQ(plugIn_.OpenWnd(-1), -4);
}

TEST_F(PanoxExportsTest, ThePageIsMadeOnceHiddenAndShownWhenOpened) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    uitest::RecordingWnd viewBar;
    ASSERT_TRUE(viewBar.CreatePopup(CRect(0, 0, 1000, 700)));
    viewBar.ShowWindow(SW_SHOW);
    // The four numbers are edges, not a position and a size: the page's window rectangle comes
    // back as 1, 8, 999, 700. The parent sits at 0, 0, so its coordinates and the screen's agree.
    EXPECT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 1, 8, 999, 700, false), 0);
    CWnd* page = CWnd::FromHandle(plugIn_.GetWndHandle());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), &viewBar);
    EXPECT_FALSE(page->IsWindowVisible());
    CRect rect;
    page->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(1, 8, 999, 700));
    // A second CreateWnd neither moves nor shows the page.
    EXPECT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 50, 50, 300, 300, true), 0);
    page->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(1, 8, 999, 700));
    EXPECT_FALSE(page->IsWindowVisible());
    EXPECT_EQ(plugIn_.OpenWnd(-1), 0);
    EXPECT_TRUE(page->IsWindowVisible());
    MSG restored = Message(WM_HOST_LINK_RESTORED);
    EXPECT_EQ(Export<PlugInExport::PreTranslateMessageFn>("PlugInPreTranslateMessage")(
                  plugIn_.Handle(), &restored),
              0);
    // A null message gives -1, which keeps it apart from the -4 of a bad handle.
    EXPECT_EQ(Export<PlugInExport::PreTranslateMessageFn>("PlugInPreTranslateMessage")(
                  plugIn_.Handle(), nullptr),
              -1);
    EXPECT_EQ(plugIn_.CloseWnd(), 0);
    EXPECT_FALSE(page->IsWindowVisible());
    // DestroyWnd ends the page but not the plug-in, so the same handle can make a page again.
    plugIn_.DestroyWnd();
    EXPECT_EQ(plugIn_.GetWndHandle(), 0);
    // The page comes back after DestroyWnd.
    EXPECT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 0, 0, 800, 600, true), 0);
    ASSERT_NE(plugIn_.GetWndHandle(), 0);
    EXPECT_TRUE(CWnd::FromHandle(plugIn_.GetWndHandle())->IsWindowVisible());
    // The page goes first, then the plug-in, and both before viewBar, the page's parent, leaves
    // scope.
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

// The host announces its end: the page's device panel stops building its tree.
TEST_F(PanoxExportsTest, NotifyCloseMarksTheDevicePanelClosing) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    uitest::RecordingWnd viewBar;
    ASSERT_TRUE(viewBar.CreatePopup(CRect(0, 0, 1000, 700)));
    ASSERT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 0, 0, 1000, 700, true), 0);
    CDlgDeviceGroup* panel = nullptr;
    // No export hands out the panel, so it is sought among all widgets of the process. The
    // static_cast checks nothing itself and rests on the class name compared just before it.
    for (QWidget* widget : QApplication::allWidgets()) {
        CWnd* wnd = CWnd::FromWidget(widget);
        if (wnd != nullptr && GetRuntimeClassName(wnd) == "CDlgDeviceGroup")
            panel = static_cast<CDlgDeviceGroup*>(wnd);
    }
    ASSERT_NE(panel, nullptr);
    auto notifyClose = Export<PlugInExport::NotifyCloseFn>("NotifyClose");
    // A handle one off must leave this panel alone; the flag may change only for the plug-in's own
    // handle.
    notifyClose(plugIn_.Handle() + 1);
    EXPECT_FALSE(panel->IsClosing());
    notifyClose(plugIn_.Handle());
    EXPECT_TRUE(panel->IsClosing());
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

TEST_F(PanoxExportsTest, TheVideoWallRightIsPassedThrough) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    uitest::RecordingWnd viewBar;
    ASSERT_TRUE(viewBar.CreatePopup(CRect(0, 0, 800, 600)));
    // The page has to exist, hidden or not, or the module would answer -1201 without asking.
    ASSERT_EQ(plugIn_.CreateWnd(viewBar.GetSafeHwnd(), 0, 0, 800, 600, false), 0);
    // -1201 is also the module's own answer without a page, so 0 and -1200 are the values that
    // prove the passing through.
    for (long answer : {0L, -1200L, -1201L}) {
        business_.SetResult("JudegeClientPrivilege", answer);
        EXPECT_EQ(plugIn_.JudegePrivilege(), answer);
    }
    // The host passes no right along; the 4 is supplied by the module.
    EXPECT_EQ(business_.LastCall("JudegeClientPrivilege").Arg<int>(0), 4);
    plugIn_.DestroyWnd();
    plugIn_.UnInitPlugIn();
}

// InitPlugIn's result doubles as the handle: 1 or more on success, so the negative value cannot be
// taken for one.
TEST_F(PanoxExportsTest, WithoutBusinessTheModuleGivesNoHandle) {
    EXPECT_EQ(Export<PlugInExport::InitPlugInFn>("InitPlugIn")(nullptr, nullptr), -4);
}

}  // namespace panox_exports_test
