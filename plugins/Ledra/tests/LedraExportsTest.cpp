// The log module as the client program meets it: loaded from its file, its exports looked up
// by name.
#include <gtest/gtest.h>

#include "plugins/Common/tests/support/LoadedPlugInTest.h"
#include "plugins/ModuleFrame/tests/PageTestSupport.h"

namespace ledra_exports_test {

// Gives each test the module loaded from its file and a visible host window that can act as the
// parent for CreateWnd.
class LedraExportsTest : public plugintest::LoadedPlugInTest {
protected:
    LedraExportsTest() : LoadedPlugInTest(KV_LEDRA_MODULE, "/skin/Nocta") {}
    void SetUp() override {
        LoadedPlugInTest::SetUp();
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
        host_.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // A test that never called InitPlugIn has no handle and nothing to undo. Otherwise the
        // module's window and object go first, since that window is a child of host_.
        if (plugIn_.Handle() > 0) {
            plugIn_.DestroyWnd();
            plugIn_.UnInitPlugIn();
        }
        host_.DestroyWindow();
    }

    uitest::RecordingWnd host_;
};

TEST_F(LedraExportsTest, TheHostReadsTheModulesIdentity) {
    ExpectIdentity({1006, 209, 212, 213, "日志管理", "管理本地日志和远程日志功能",
                    "提供查看、查询和删除等信息操作"});
    EXPECT_FALSE(Exports("NotifyClose"));
}

// OpenWnd and CloseWnd return -1 with or without a window, so the result says nothing about
// success; the panel's visibility is what proves that they worked.
TEST_F(LedraExportsTest, OpenAndCloseAnswerMinusOneAlsoWhenTheyShowAndHide) {
    ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
    auto open = Export<PlugInExport::OpenWndFn>("OpenWnd");
    auto close = Export<PlugInExport::CloseWndFn>("CloseWnd");
    EXPECT_EQ(-1, open(plugIn_.Handle(), -1)) << "no window";
    EXPECT_EQ(1, plugIn_.CreateWnd(0, 0, 0, 9, 9, false)) << "a null parent";
    ASSERT_EQ(0, plugIn_.CreateWnd(host_.GetSafeHwnd(), 1, 8, 999, 700, false));
    CWnd* panel = CWnd::FromHandle(plugIn_.GetWndHandle());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(-1, open(plugIn_.Handle(), -1));
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ(-1, close(plugIn_.Handle()));
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_EQ(0, plugIn_.JudegePrivilege());
}

// The plug-in is initialised first, so a valid handle exists and the -4 answers come from the
// handle passed in. DestroyWnd gets -1 to cover negative values as well as zero.
TEST_F(LedraExportsTest, AHandleOfZeroIsRefused) {
    ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
    EXPECT_EQ(-4, Export<PlugInExport::OpenWndFn>("OpenWnd")(0, -1));
    EXPECT_EQ(-4, Export<PlugInExport::CloseWndFn>("CloseWnd")(0));
    EXPECT_EQ(-4, Export<PlugInExport::JudgePrivilegeFn>("JudegePrivilege")(0));
    EXPECT_EQ(-4, Export<PlugInExport::DestroyWndFn>("DestroyWnd")(-1));
    EXPECT_EQ(-4, Export<PlugInExport::CreateWndFn>("CreateWnd")(0, host_.GetSafeHwnd(), 0, 0, 9, 9, true));
    // The refused CreateWnd had a usable parent, yet it must not have left a window behind.
    EXPECT_EQ(0, plugIn_.GetWndHandle());
}


}  // namespace ledra_exports_test
