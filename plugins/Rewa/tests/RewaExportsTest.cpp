// The module as the client program meets it: loaded from its file, every export looked up by
// name, the identity read through the host's own plug-in record.
#include <gtest/gtest.h>

#include "plugins/Common/tests/support/LoadedPlugInTest.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"

namespace rewa_exports_test {

// Calls go two ways: plugIn_ is the host's record and supplies the handle itself, while Export
// gives the bare function, for tests that must pass a wrong handle or a null argument.
class RewaExportsTest : public plugintest::LoadedPlugInTest {
protected:
    RewaExportsTest() : LoadedPlugInTest(KV_REWA_MODULE, "\\Skin\\Black\\Nocta.dll") {}
    // The order matters: CreateWnd needs the handle from InitPlugIn and an existing parent window.
    // The last argument, false, leaves the page hidden. A failed ASSERT leaves only this method,
    // not the test that called it.
    void MakePage() {
        ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
        ASSERT_TRUE(viewBar_.CreatePopup(CRect(0, 0, 1000, 700)));
        viewBar_.ShowWindow(SW_SHOW);
        ASSERT_EQ(plugIn_.CreateWnd(viewBar_.GetSafeHwnd(), 0, 0, 1000, 700, false), 0);
    }
    void TearDown() override {
        // Handles start at 1, so a test that never started the module skips this. The page goes
        // before the handle that names it, and the parent window goes last.
        if (plugIn_.Handle() >= 1) {
            plugIn_.DestroyWnd();
            plugIn_.UnInitPlugIn();
        }
        viewBar_.DestroyWindow();
    }

    uitest::RecordingWnd viewBar_;
};

TEST_F(RewaExportsTest, TheHostReadsTheModulesIdentity) {
    ExpectIdentity({1002, 238, 239, 229, "远程回放", "查找并回放远程录像",
                    "支持对远程录像播放，快进快退播放操作以及对远程录像的下载"});
    // The names are looked up as text, so they must match the exports letter for letter,
    // "JudegePrivilege" included.
    for (const char* export_ : {"PlayRemoteRecord", "SetParent", "PlugInPreTranslateMessage",
                                "NotifyClose", "JudegePrivilege", "SetWindowPos"})
        EXPECT_TRUE(Exports(export_)) << export_;
}

TEST_F(RewaExportsTest, HandlesTheModuleDidNotGiveAreRefused) {
    auto openWnd = Export<PlugInExport::OpenWndFn>("OpenWnd");
    auto closeWnd = Export<PlugInExport::CloseWndFn>("CloseWnd");
    auto judge = Export<PlugInExport::JudgePrivilegeFn>("JudegePrivilege");
    auto handle = Export<PlugInExport::GetWndHandleFn>("GetWndHandle");
    auto create = Export<PlugInExport::CreateWndFn>("CreateWnd");
    auto play = Export<PlugInExport::PlayRemoteRecordFn>("PlayRemoteRecord");
    PlayRecordMap records;
    records[1].push_back(HLV_DATA_TYPE::RECORD_INFO());
    // Zero, a negative number and a large one that was never given out.
    for (int h : {0, -1, 0x7fff}) {
        EXPECT_EQ(openWnd(h, -1), -4) << h;
        EXPECT_EQ(closeWnd(h), -4) << h;
        EXPECT_EQ(judge(h), -4) << h;
        EXPECT_EQ(handle(h), -4) << h;
        EXPECT_EQ(create(h, 1, 0, 0, 100, 100, false), -4) << h;
        // Playing answers 0 for a bad handle, not the -4 of the calls above; UnInitPlugIn below
        // does the same.
        EXPECT_EQ(play(h, records), 0) << h;
    }
    EXPECT_EQ(Export<PlugInExport::UnInitPlugInFn>("UnInitPlugIn")(0), 0);
}

TEST_F(RewaExportsTest, BeforeItsPageTheModuleRefusesTheRightAndANullParent) {
    ASSERT_GE(plugIn_.InitPlugIn(&business_, nullptr), 1);
    // The skin's XML is loaded by InitPlugIn already, before there is a page.
    EXPECT_NE(SkinXml::GetInstance()->RootElement(), nullptr);
    EXPECT_EQ(plugIn_.JudegePrivilege(), -1201);
    // The refusal is the module's own: without a page the business layer isn't even asked.
    EXPECT_EQ(business_.CallCount("JudegeClientPrivilege"), 0);
    auto create = Export<PlugInExport::CreateWndFn>("CreateWnd");
    EXPECT_EQ(create(plugIn_.Handle(), 0, 0, 0, 100, 100, false), -4);
    EXPECT_EQ(plugIn_.GetWndHandle(), 0);
    // With a good handle but no page, opening and closing both answer 0, and GetWndHandle gives 0
    // and not an error code.
    EXPECT_EQ(plugIn_.OpenWnd(-1), 0);
    EXPECT_EQ(plugIn_.CloseWnd(), 0);
    // A page made after all that is the host's one page.
    auto created = Export<PlugInExport::CreateWndFn>("CreateWnd");
    ASSERT_TRUE(viewBar_.CreatePopup(CRect(0, 0, 800, 600)));
    EXPECT_EQ(created(plugIn_.Handle(), viewBar_.GetSafeHwnd(), 0, 0, 800, 600, true), 0);
    EXPECT_GT(plugIn_.GetWndHandle(), 0);
}

TEST_F(RewaExportsTest, ASecondCreateKeepsTheOneWindow) {
    MakePage();
    const HWND first = plugIn_.GetWndHandle();
    ASSERT_GT(first, 0);
    CWnd* page = CWnd::FromHandle(first);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), &viewBar_);
    EXPECT_FALSE(page->IsWindowVisible());
    // A second create reports success, yet the window handle stays the same, so a host may repeat
    // the call.
    EXPECT_EQ(plugIn_.CreateWnd(viewBar_.GetSafeHwnd(), 0, 0, 500, 500, true), 0);
    EXPECT_EQ(plugIn_.GetWndHandle(), first);
    int pages = 0;
    // An equal handle alone wouldn't reveal a stray second page, so the parent's children are
    // counted. Children that are no widgets, or have no CWnd, count as 0.
    for (QObject* child : viewBar_.GetQWidget()->children()) {
        CWnd* wnd = CWnd::FromWidget(qobject_cast<QWidget*>(child));
        pages += wnd != nullptr && (wnd->GetStyle() & WS_CHILD) ? 1 : 0;
    }
    EXPECT_EQ(pages, 1);
    plugIn_.ShowWindow(true);
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(RewaExportsTest, TheRightIsTheBusinessLayersAnswer) {
    MakePage();
    // The answer must come through unchanged, even 7, which is neither success nor one of the
    // refusals.
    for (long answer : {0L, -1200L, -1201L, 7L}) {
        business_.SetResult("JudegeClientPrivilege", answer);
        EXPECT_EQ(plugIn_.JudegePrivilege(), answer);
    }
    // The right asked for is number 2, the call's first argument.
    EXPECT_EQ(business_.LastCall("JudegeClientPrivilege").Arg<int>(0), 2);
}

TEST_F(RewaExportsTest, HostMessagesAreNeverConsumed) {
    MakePage();
    auto pre = Export<PlugInExport::PreTranslateMessageFn>("PlugInPreTranslateMessage");
    // A null message gives -1, which differs from the 0 for a real message that is left to the
    // host.
    EXPECT_EQ(pre(plugIn_.Handle(), nullptr), -1);
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_MOVE), WM_HOST_LINK_LOST, WM_HOST_LINK_RESTORED}) {
        MSG msg{};
        msg.message = message;
        // Escape is the key a dialog would normally take for itself, so WM_KEYDOWN is tried with
        // it.
        msg.wParam = VK_ESCAPE;
        EXPECT_EQ(pre(plugIn_.Handle(), &msg), 0) << message;
    }
}

TEST_F(RewaExportsTest, WithoutBusinessTheModuleGivesNoHandle) {
    // The answer is below 1, so a host that checks for a handle of at least 1 sees the start as
    // failed.
    EXPECT_EQ(Export<PlugInExport::InitPlugInFn>("InitPlugIn")(nullptr, nullptr), -4);
}

}  // namespace rewa_exports_test
