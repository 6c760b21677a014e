// The alarm module as the client program meets it: loaded from its file, its exports looked
// up by name, the shell's alarm window lent to it and given back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Client/Alarm/DlgAlarmEvent.h"
#include "plugins/Common/tests/support/LoadedPlugInTest.h"
#include "plugins/ModuleFrame/tests/PageTestSupport.h"

namespace sirel_exports_test {

// Drives the alarm module through its loaded exports and checks the results they return and where
// the lent alarm window ends up. The fixture builds three plain windows: a visible host for the
// page, a shell that owns the alarm window, and the alarm window itself. A test initialises the
// module, creates its page in the host, lends the window with MaximizeAlarm and takes it back with
// ResetAlarm. The window's parent tells who holds it at any moment. Teardown runs the same steps
// backwards, so a lent window is back with the shell before the page goes.
class SirelExportsTest : public plugintest::LoadedPlugInTest {
protected:
    SirelExportsTest() : LoadedPlugInTest(KV_SIREL_MODULE, "/skin/Nocta") {}
    void SetUp() override {
        skin_.Use("Nocta");
        LoadedPlugInTest::SetUp();
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
        // IsWindowVisible also looks at the ancestors, so the host must be shown for the lent
        // window to count as visible inside the page.
        host_.ShowWindow(SW_SHOW);
        shell_.CreatePopup(CRect(0, 0, 600, 200));
        alarmWindow_.CreateChild(&shell_, CRect(0, 0, 600, 200), 77);
    }
    void TearDown() override {
        // A test may not have initialised the module, or may have released it already; only a
        // positive handle has anything to give back.
        if (plugIn_.Handle() > 0) {
            plugIn_.ResetAlarm();
            plugIn_.DestroyWnd();
            plugIn_.UnInitPlugIn();
        }
        alarmWindow_.DestroyWindow();
        shell_.DestroyWindow();
        host_.DestroyWindow();
    }
    // A failed ASSERT here leaves only this helper, so the calling test still runs on.
    void Open() {
        ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
        ASSERT_EQ(0, plugIn_.CreateWnd(host_.GetSafeHwnd(), 1, 8, 999, 700, false));
    }
    // Goes through screen coordinates, because the lent window's parent changes, and returns the
    // rectangle relative to the page's client area.
    CRect HostedRect() {
        CRect r;
        alarmWindow_.GetWindowRect(&r);
        CWnd::FromHandle(plugIn_.GetWndHandle())->ScreenToClient(&r);
        return r;
    }
    CRect PanelClient() {
        CRect c;
        CWnd::FromHandle(plugIn_.GetWndHandle())->GetClientRect(&c);
        return c;
    }

    // Members are destroyed in reverse order, so the window objects go before the skin they may
    // have been drawn with.
    pagetest::SkinUser skin_;
    uitest::RecordingWnd host_, shell_, alarmWindow_;
};

TEST_F(SirelExportsTest, TheHostReadsItsIdentityAndCopesWithTheMissingExports) {
    EXPECT_EQ(plugIn_.GetPlugInId(), 1009);
    EXPECT_EQ(plugIn_.GetNavigationBitMapId(), 293);
    EXPECT_EQ(plugIn_.GetMenuBitmapId(), 294);
    std::string name;
    plugIn_.GetPlugInName(name);
    EXPECT_EQ(name, "报警事件");
    for (const char* missing :
         {"GetPanelBitMapId", "GetPlugInComment", "GetPlugInSubComment", "NotifyClose"})
        EXPECT_FALSE(Exports(missing)) << missing;
    // For an export that is absent, the wrapper answers 0 and leaves the caller's string as it
    // was.
    EXPECT_EQ(plugIn_.GetPanelBitMapId(), 0);
    std::string comment = "unchanged";
    plugIn_.GetPlugInComment(comment);
    EXPECT_EQ(comment, "unchanged");
}

TEST_F(SirelExportsTest, AHandleOfZeroIsRefusedByEveryExportWithAResult) {
    ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
    // The raw exports are called here because the wrapper's methods take no handle, which leaves
    // no way to pass a bad one.
    EXPECT_EQ(-4, Export<PlugInExport::OpenWndFn>("OpenWnd")(0, -1));
    EXPECT_EQ(-4, Export<PlugInExport::CloseWndFn>("CloseWnd")(0));
    EXPECT_EQ(-4, Export<PlugInExport::DestroyWndFn>("DestroyWnd")(0));
    EXPECT_EQ(-4, Export<PlugInExport::JudgePrivilegeFn>("JudegePrivilege")(0));
    EXPECT_EQ(-4, Export<PlugInExport::CreateWndFn>("CreateWnd")(0, host_.GetSafeHwnd(), 0, 0, 9, 9, true));
    EXPECT_EQ(-4, Export<PlugInExport::MaximizeAlarmFn>("MaximizeAlarm")(-3, alarmWindow_.GetSafeHwnd()));
    // The refused call must not have moved the window: it still belongs to the shell.
    EXPECT_EQ(alarmWindow_.GetParent(), &shell_);
    // The handle is valid this time, so the same -4 comes from the null parent alone.
    EXPECT_EQ(-4, Export<PlugInExport::CreateWndFn>("CreateWnd")(plugIn_.Handle(), 0, 0, 0, 9, 9, true))
        << "a null parent";
}

TEST_F(SirelExportsTest, TheRightIsRefusedBeforeTheWindowAndAskedOfTheBusinessAfter) {
    business_.SetResult("JudegeClientPrivilege", 0);
    ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
    // The business is set to answer 0, so -1201 with no recorded call shows that the module
    // refuses by itself while it has no window.
    EXPECT_EQ(-1201, plugIn_.JudegePrivilege());
    EXPECT_EQ(0, business_.CallCount("JudegeClientPrivilege"));
    ASSERT_EQ(0, plugIn_.CreateWnd(host_.GetSafeHwnd(), 1, 8, 999, 700, false));
    EXPECT_EQ(0, plugIn_.JudegePrivilege());
    EXPECT_EQ(5, business_.LastCall("JudegeClientPrivilege").Arg<int>(0));
    // With the window in place, the answer of the business is passed on unchanged, refusals
    // included.
    business_.SetResult("JudegeClientPrivilege", -1201);
    EXPECT_EQ(-1201, plugIn_.JudegePrivilege());
}

TEST_F(SirelExportsTest, WithoutAWindowOpenAndCloseAnswerMinusOne) {
    ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
    // The handle is valid, so the answer is -1 for the absent window and not -4 for a bad handle.
    EXPECT_EQ(-1, Export<PlugInExport::OpenWndFn>("OpenWnd")(plugIn_.Handle(), -1));
    EXPECT_EQ(-1, Export<PlugInExport::CloseWndFn>("CloseWnd")(plugIn_.Handle()));
    EXPECT_EQ(0, plugIn_.GetWndHandle());
}

TEST_F(SirelExportsTest, TheLentWindowFillsThePanelWithAPixelEachSideAndGoesBack) {
    Open();
    EXPECT_EQ(0, plugIn_.MaximizeAlarm(alarmWindow_.GetSafeHwnd()));
    EXPECT_EQ(alarmWindow_.GetParent(), CWnd::FromHandle(plugIn_.GetWndHandle()));
    const CRect c = PanelClient();
    EXPECT_EQ(HostedRect(), CRect(c.left + 1, c.top + 1, c.right - 1, c.bottom - 1));

    // A new size of the host area keeps the margin; a call without a window only refits.
    plugIn_.SetWindowPos(1, 8, 700, 500);
    // A 700 by 500 area less one pixel on each side gives 1, 1 to 699, 499.
    EXPECT_EQ(HostedRect(), CRect(1, 1, 699, 499));
    // Displaces the window on purpose, so that the next call has something to put right.
    alarmWindow_.MoveWindow(5, 5, 10, 10);
    EXPECT_EQ(0, plugIn_.MaximizeAlarm(0));
    EXPECT_EQ(HostedRect(), CRect(1, 1, 699, 499));
    EXPECT_EQ(alarmWindow_.GetParent(), CWnd::FromHandle(plugIn_.GetWndHandle()));

    // Hiding the page hides the lent window with it.
    EXPECT_EQ(0, Export<PlugInExport::CloseWndFn>("CloseWnd")(plugIn_.Handle()));
    EXPECT_FALSE(alarmWindow_.IsWindowVisible());
    EXPECT_EQ(0, plugIn_.OpenWnd(-1));
    EXPECT_TRUE(alarmWindow_.IsWindowVisible());

    plugIn_.ResetAlarm();
    EXPECT_EQ(alarmWindow_.GetParent(), &shell_);
    plugIn_.ResetAlarm();  // nothing hosted: nothing changes
    EXPECT_EQ(alarmWindow_.GetParent(), &shell_);
}

// As at the client's exit: the page sits in the shell's view bar, which goes with the main
// frame (its children with it) before the host takes the module back. The lent window is the
// shell's own and stays so, whether the page's window was destroyed first or not.
TEST_F(SirelExportsTest, TheLentWindowOutlivesTheViewBarAndTheModuleGoesAfterIt) {
    // Both rounds share one alarm window, so the second also relies on the first having returned
    // it to the shell.
    for (const bool pageDestroyedFirst : {true, false}) {
        SCOPED_TRACE(pageDestroyedFirst ? "page destroyed first" : "page left standing");
        auto bar = std::make_unique<uitest::RecordingWnd>();
        ASSERT_TRUE(bar->CreatePopup(CRect(0, 0, 1000, 700)));
        ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
        ASSERT_EQ(0, plugIn_.CreateWnd(bar->GetSafeHwnd(), 1, 8, 999, 700, true));
        ASSERT_EQ(0, plugIn_.MaximizeAlarm(alarmWindow_.GetSafeHwnd()));
        ASSERT_EQ(alarmWindow_.GetParent(), CWnd::FromHandle(plugIn_.GetWndHandle()));

        if (pageDestroyedFirst) {
            EXPECT_EQ(0, plugIn_.DestroyWnd());
        }
        // Destroying a parent window destroys its children too, so the alarm window survives only
        // if it has left the page by then.
        bar.reset();
        EXPECT_EQ(0, plugIn_.UnInitPlugIn());
        EXPECT_NE(alarmWindow_.GetSafeHwnd(), 0);
        EXPECT_EQ(alarmWindow_.GetParent(), &shell_);
    }
}

TEST_F(SirelExportsTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        HMODULE module = skin_.Use(skin);
        business_.SkinPath = std::string("/skin/") + skin;
        CDlgAlarmEvent events;
        events.SetContext(&business_, nullptr);
        shell_.ShowWindow(SW_SHOW);
        ASSERT_TRUE(events.Create(module, &shell_));
        events.ShowWindow(SW_SHOW);
        // The operator opens the bar before enlarging it, so its list stands in the page.
        events.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kAlarmTab, BN_CLICKED), 0);
        Open();
        plugIn_.OpenWnd(-1);
        plugIn_.MaximizeAlarm(events.GetSafeHwnd());
        pagetest::Shoot(*CWnd::FromHandle(plugIn_.GetWndHandle()),
                        std::string("sirel_alarm_") + QString(skin).toLower().toStdString());
        // The dialog is handed back before the page is destroyed, and it is destroyed itself only
        // after the module is released, so the next skin starts with nothing lent.
        plugIn_.ResetAlarm();
        plugIn_.DestroyWnd();
        plugIn_.UnInitPlugIn();
        events.DestroyWindow();
    }
}

}  // namespace sirel_exports_test
