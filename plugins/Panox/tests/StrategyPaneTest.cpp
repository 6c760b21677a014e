// The strategy pane's sections as the operator opens and closes them, where they lie, and
// the strategy name and upload dialogs; their pictures in both skins.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Panox/Strategy/DlgDecStrategyAdd.h"
#include "plugins/Panox/Strategy/DlgDecStrategyAddSuccess.h"
#include "plugins/Panox/Strategy/DlgDecStrategyMgr.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyPaneLayout.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/tests/support/TestSkin.h"

namespace strategy_pane_test {

// An open section gets the client height less 49, halved when both are open; a closed one gets an
// empty rectangle. With the tree alone in a client 600 high that is 551, so it runs from 50 to
// 601, one past the client's bottom. The camera section alone takes the same 551, from 25 to 576,
// and pushes the strategy header down to 576.
TEST(StrategyPaneLayoutTest, OpenSectionsShareWhatTheHeadersLeave) {
    struct Case {
        CRect client;
        bool camera, strategy;
        CRect cameraButton, devicePanel, strategyHeader, strategyTree;
    };
    const Case cases[] = {
        {{0, 0, 215, 600}, false, true, {194, 4, 210, 20}, {0, 0, 0, 0}, {0, 25, 215, 49},
         {0, 50, 215, 601}},
        // (600 - 49) / 2 = 275 each; the remainder stays empty at the bottom.
        {{0, 0, 215, 600}, true, true, {194, 4, 210, 20}, {0, 25, 215, 300}, {0, 300, 215, 324},
         {0, 325, 215, 600}},
        {{0, 0, 215, 600}, true, false, {194, 4, 210, 20}, {0, 25, 215, 576}, {0, 576, 215, 600},
         {0, 0, 0, 0}},
        // Shorter than the headers: the open section's height is negative, placed as such.
        {{0, 0, 215, 40}, false, true, {194, 4, 210, 20}, {0, 0, 0, 0}, {0, 25, 215, 49},
         {0, 50, 215, 41}},
    };
    for (const Case& c : cases) {
        const panox::StrategyPaneLayout l = panox::CalcStrategyPaneLayout(c.client, c.camera,
                                                                          c.strategy);
        EXPECT_EQ(l.cameraHeader, CRect(0, 0, 215, 24));
        EXPECT_EQ(l.cameraButton, c.cameraButton);
        EXPECT_EQ(l.devicePanel, c.devicePanel);
        EXPECT_EQ(l.strategyHeader, c.strategyHeader);
        // The strategy button moves with its header, 4 below the top and 16 high: a header at 300
        // puts it from 304 to 320.
        EXPECT_EQ(l.strategyButton, CRect(194, c.strategyHeader.top + 4, 210,
                                          c.strategyHeader.top + 20));
        EXPECT_EQ(l.strategyTree, c.strategyTree);
    }
}

// Runs the pane in a popup host of the same 215 by 600 as the layout cases, so their rectangles
// can be expected here too. The pane is given the addresses of business_ and store_, so both must
// outlive it.
class StrategyPaneTest : public ::testing::Test {
protected:
    void SetUp() override { UseSkin("Nocta"); }
    // Undoes the set-up from the inside out: the pane's window goes before its object and before
    // the host it is a child of, and the kit lets go of the skin module before the module is
    // released. The modal handler is global, so it is cleared lest it reach the next test.
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        if (pane_ != nullptr && pane_->GetSafeHwnd() != 0) pane_->DestroyWindow();
        pane_.reset();
        host_.DestroyWindow();
        SetKitSkinModule(0);
        panox_test::ReleaseTestSkin(skin_);
    }
    // skin_ is read only after the switch, which is what gives it its value; the kit then draws
    // from the same module as the dialogs.
    void UseSkin(const char* name) {
        panox_test::SwitchTestSkin(skin_, name);
        SetKitSkinModule(skin_);
    }
    // The business and the store are set before Create. A failed ASSERT here leaves only this
    // method, not the test that called it. Called again, it needs the earlier pane and host
    // destroyed first, as Screenshots does.
    void MakePane() {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 215, 600)));
        host_.ShowWindow(SW_SHOW);
        pane_ = std::make_unique<CDlgDecStrategyMgr>();
        pane_->SetBusiness(&business_);
        pane_->SetStrategyStore(&store_);
        ASSERT_TRUE(pane_->Create(&host_));
        pane_->MoveWindow(0, 0, 215, 600);
        pane_->ShowWindow(SW_SHOW);
    }
    static void Click(CWnd& w) {
        kvtest::ClickCentre(w);
    }
    // GetWindowRect answers in screen coordinates; turned into the pane's own, they compare
    // directly with the layout's rectangles wherever the host stands.
    CRect InPane(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        pane_->ScreenToClient(&r);
        return r;
    }
    // Each section has an expand and a collapse button, and the visible one tells its state.
    // Visibility also depends on the parents, so this needs the shown host and pane of MakePane.
    bool Shown(UINT button) { return pane_->SectionButton(button).IsWindowVisible() != FALSE; }

    FakeBusiness business_;
    StrategyStore store_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgDecStrategyMgr> pane_;
};

// The pane starts with the strategy section open and the camera section closed, so the camera
// shows its expand button and the tree has the full 551.
TEST_F(StrategyPaneTest, OneSectionAlwaysStaysOpen) {
    MakePane();
    CDlgStrategyGroup* tree = pane_->StrategyGroup();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(pane_->CameraHeader().GetText(), "摄像机");
    EXPECT_EQ(pane_->StrategyHeader().GetText(), "方案");
    EXPECT_TRUE(Shown(CDlgDecStrategyMgr::kCameraExpandId));
    EXPECT_TRUE(Shown(CDlgDecStrategyMgr::kStrategyCollapseId));
    EXPECT_EQ(InPane(*tree), CRect(0, 50, 215, 601));
    // The only open section does not close, by its button or its header.
    Click(pane_->SectionButton(CDlgDecStrategyMgr::kStrategyCollapseId));
    Click(pane_->StrategyHeader());
    EXPECT_TRUE(pane_->StrategySectionOpen());
    EXPECT_EQ(pane_->OpenCount(), 1);
    // Cameras open: both share the height; then either may close.
    Click(pane_->CameraHeader());
    EXPECT_TRUE(pane_->CameraSectionOpen());
    EXPECT_EQ(pane_->OpenCount(), 2);
    EXPECT_TRUE(Shown(CDlgDecStrategyMgr::kCameraCollapseId));
    EXPECT_FALSE(Shown(CDlgDecStrategyMgr::kCameraExpandId));
    EXPECT_EQ(InPane(pane_->StrategyHeader()), CRect(0, 300, 215, 324));
    EXPECT_EQ(InPane(*tree), CRect(0, 325, 215, 600));
    Click(pane_->SectionButton(CDlgDecStrategyMgr::kStrategyCollapseId));
    EXPECT_FALSE(pane_->StrategySectionOpen());
    EXPECT_FALSE(tree->IsWindowVisible());
    EXPECT_TRUE(Shown(CDlgDecStrategyMgr::kStrategyExpandId));
    // With the strategy section closed the cameras are now the only open section, so this click is
    // refused just as the strategy's was above.
    Click(pane_->SectionButton(CDlgDecStrategyMgr::kCameraCollapseId));
    EXPECT_TRUE(pane_->CameraSectionOpen());
    Click(pane_->SectionButton(CDlgDecStrategyMgr::kStrategyExpandId));
    EXPECT_TRUE(tree->IsWindowVisible());
    EXPECT_EQ(pane_->OpenCount(), 2);
    // A null message is answered with -1, while message 2036 gets 0.
    MSG lost{};
    lost.message = 2036;
    EXPECT_EQ(pane_->PreTranslateHostMessage(nullptr), -1);
    EXPECT_EQ(pane_->PreTranslateHostMessage(&lost), 0);
}

// What one run of the name dialog left behind: DoModal's result, the stored name, the text of a
// message box if one came up, and what the name box still held after the press.
struct NameOutcome {
    INT_PTR result = 0;
    std::string name;
    std::string boxText;
    std::string typedBack;
};

// Types the characters into the name box as keys, then presses "确定".
NameOutcome EnterName(HMODULE skin, const std::string& keys, const std::string& preset = "") {
    NameOutcome out;
    CDlgDecStrategyAdd dialog(nullptr);
    dialog.SetSkinModule(skin);
    dialog.HideCloseButton();
    dialog.SetTitleText("添加解码方案");
    dialog.SetStrategyName(preset);
    // One handler serves two dialogs. It first gets the name dialog; if the press raises a message
    // box, it is entered again for that box, inside the SendMessage below, and notes its text.
    // boxText therefore stays empty when the name is accepted.
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        if (auto* box = dynamic_cast<CDlgMessage*>(&d)) {
            out.boxText = box->GetMessageText();
            return IDOK;
        }
        auto& add = static_cast<CDlgDecStrategyAdd&>(d);
        kvtest::Type(add.NameBox(), keys);
        add.SendMessage(WM_COMMAND, CDlgDecStrategyAdd::kOkId, 0);
        out.typedBack = add.NameBox().GetWindowText();
        // Counts only when the press did not close the dialog: an accepted name still gives IDOK,
        // a refused one ends here with IDCANCEL.
        return IDCANCEL;
    });
    out.result = dialog.DoModal();
    out.name = dialog.GetStrategyName();
    return out;
}

// Three spaces are refused and stay in the box for correction. Spaces before a real name are kept,
// not trimmed.
TEST_F(StrategyPaneTest, ABlankStrategyNameIsRefusedAndANameComesBackAsTyped) {
    NameOutcome blank = EnterName(skin_, "   ");
    EXPECT_EQ(blank.result, IDCANCEL);
    EXPECT_EQ(blank.boxText, "请输入有效值！");
    EXPECT_EQ(blank.typedBack, "   ");
    NameOutcome leading = EnterName(skin_, "  day");
    EXPECT_EQ(leading.result, IDOK);
    EXPECT_EQ(leading.name, "  day");
    EXPECT_TRUE(leading.boxText.empty());
    // One character over the limit: 33 typed, 32 come back, and the dialog accepts the name
    // without a message.
    NameOutcome long33 = EnterName(skin_, std::string(33, 'a'));
    EXPECT_EQ(long33.result, IDOK);
    EXPECT_EQ(long33.name, std::string(32, 'a'));
}

// Takes each picture in both skins, with the skin's name in the file name so that the second round
// does not overwrite the first.
TEST_F(StrategyPaneTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        {
            CDlgDecStrategyAdd add(nullptr);
            add.SetSkinModule(skin_);
            add.HideCloseButton();
            add.SetTitleText("添加解码方案");
            add.SetStrategyName("白班策略");
            // The picture is taken from inside the modal handler, while DoModal holds the dialog
            // up; the returned value then ends it.
            kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
                EXPECT_TRUE(kittest::Shot(d).save(
                    QString("%1/%2_videowall_strategy_add.png").arg(kittest::ScreenshotDir(), skin)));
                return IDCANCEL;
            });
            add.DoModal();
        }
        {
            CDlgDecStrategyAddSuccess done(nullptr);
            done.SetSkinModule(skin_);
            done.HideCloseButton();
            done.SetTitleText("上传方案");
            done.SetMessage("上传方案失败。");
            kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
                EXPECT_EQ(static_cast<CDlgDecStrategyAddSuccess&>(d).MessageLabel().GetText(),
                          "上传方案失败。");
                EXPECT_TRUE(kittest::Shot(d).save(
                    QString("%1/%2_videowall_strategy_upload.png").arg(kittest::ScreenshotDir(),
                                                                      skin)));
                return IDOK;
            });
            EXPECT_EQ(done.DoModal(), IDOK);
        }
        // The handler above refers to variables of the closed block and of this round, so it is
        // dropped before the pane is made.
        kvui::test::SetModalHandler(nullptr);
        MakePane();
        // Opens the cameras beside the strategy section, so the pane's picture shows both.
        pane_->ExpandCameraSection();
        CDlgLoadingTip& tip = pane_->StrategyGroup()->LoadingTip();
        tip.ShowWindow(SW_SHOW);
        EXPECT_TRUE(kittest::Shot(tip).save(
            QString("%1/%2_videowall_loading.png").arg(kittest::ScreenshotDir(), skin)));
        // Hidden again so that the tip does not cover the pane in the next picture.
        tip.ShowWindow(SW_HIDE);
        EXPECT_TRUE(kittest::Shot(*pane_).save(
            QString("%1/%2_videowall_pane.png").arg(kittest::ScreenshotDir(), skin)));
        // Both windows go before the next round switches the skin and MakePane creates them anew.
        pane_->DestroyWindow();
        pane_.reset();
        host_.DestroyWindow();
    }
}

}  // namespace strategy_pane_test
