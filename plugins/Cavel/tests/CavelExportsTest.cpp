// The configuration module as the client program meets it: loaded from its file, its exports
// looked up by name.
#include <gtest/gtest.h>

#include "Platform/Ui/ComboBox.h"
#include "plugins/Common/tests/support/LoadedPlugInTest.h"
#include "plugins/ModuleFrame/tests/PageTestSupport.h"

namespace cavel_exports_test {

// Loads the built module through the LoadedPlugInTest base and calls its exports, with the
// business double behind them and a popup window as the parent. InitPlugIn gives the handle the
// other exports take, CreateWnd makes the panel under the popup, and OpenWnd loads the pages.
// NotifyClose asks about unsaved changes after that last step, not before it.
class CavelExportsTest : public plugintest::LoadedPlugInTest {
protected:
    CavelExportsTest() : LoadedPlugInTest(KV_CAVEL_MODULE, "/skin/Nocta") {}
    void SetUp() override {
        LoadedPlugInTest::SetUp();
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
    }
    void TearDown() override {
        // InitPlugIn gives a positive handle when it succeeds. The module's window goes before the
        // handle, and both before the popup that was their parent.
        if (plugIn_.Handle() > 0) {
            plugIn_.DestroyWnd();
            plugIn_.UnInitPlugIn();
        }
        host_.DestroyWindow();
    }

    uitest::RecordingWnd host_;
};

TEST_F(CavelExportsTest, TheHostReadsTheModulesIdentity) {
    ExpectIdentity({1005, 246, 247, 248, "系统配置", "配置客户端相关参数",
                    "(常用配置、文件保存路径配置等)。"});
    EXPECT_TRUE(Exports("NotifyClose"));
    EXPECT_FALSE(Exports("MaximizeAlarm"));
}

TEST_F(CavelExportsTest, BadHandlesAndMissingParentsAreRefused) {
    ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
    // -4 answers a handle that stands for no instance, zero and negative alike; -5 below answers a
    // null parent given with a good handle.
    EXPECT_EQ(-4, Export<PlugInExport::OpenWndFn>("OpenWnd")(0, -1));
    EXPECT_EQ(-4, Export<PlugInExport::CloseWndFn>("CloseWnd")(-2));
    EXPECT_EQ(-4, Export<PlugInExport::JudgePrivilegeFn>("JudegePrivilege")(0));
    auto create = Export<PlugInExport::CreateWndFn>("CreateWnd");
    EXPECT_EQ(-5, create(plugIn_.Handle(), 0, 0, 0, 9, 9, true));
    using SetParentFn = int (*)(int, HWND);
    auto setParent = Export<SetParentFn>("SetParent");
    EXPECT_EQ(-5, setParent(plugIn_.Handle(), 0));
    // The order matters: this same call returns 0 further down, once CreateWnd has made a window
    // to move.
    EXPECT_EQ(-1, setParent(plugIn_.Handle(), host_.GetSafeHwnd())) << "no window yet";
    EXPECT_EQ(0, plugIn_.JudegePrivilege());
    ASSERT_EQ(0, plugIn_.CreateWnd(host_.GetSafeHwnd(), 1, 8, 999, 700, false));
    EXPECT_NE(0, plugIn_.GetWndHandle());
    EXPECT_EQ(0, setParent(plugIn_.Handle(), host_.GetSafeHwnd()));
    EXPECT_EQ(0, plugIn_.OpenWnd(-1));
    EXPECT_EQ(0, plugIn_.CloseWnd());
}

TEST_F(CavelExportsTest, ExitingAsksTheShownModifiedPageOnceAndOkSaves) {
    KvDOMAIN::Cavel keep{};
    std::strcpy(keep.PrimaryValue, "30");
    // Stored as 30, so that index 1 of the list, which is 60, counts as a change.
    business_.Cavels[35] = keep;
    ASSERT_GT(plugIn_.InitPlugIn(&business_, nullptr), 0);
    ASSERT_EQ(0, plugIn_.CreateWnd(host_.GetSafeHwnd(), 1, 8, 999, 700, true));
    pagetest::MessageAnswers answers(IDOK);
    plugIn_.NotifyClose();
    EXPECT_TRUE(answers.texts.empty()) << "not opened, not loaded";
    EXPECT_EQ(0, plugIn_.OpenWnd(-1));
    CWnd* panel = CWnd::FromHandle(plugIn_.GetWndHandle());
    auto* keepList = dynamic_cast<CComboBox*>(panel->GetDlgItem(10001)->GetDlgItem(5724));
    ASSERT_NE(keepList, nullptr);
    keepList->SetCurSel(1);
    plugIn_.NotifyClose();
    // One text after two calls of NotifyClose: the first came before OpenWnd and asked nothing.
    EXPECT_EQ(answers.texts, std::vector<std::string>{"是否保存常用配置?"});
    EXPECT_STREQ(business_.Cavels[35].PrimaryValue, "60");
}

}  // namespace cavel_exports_test
