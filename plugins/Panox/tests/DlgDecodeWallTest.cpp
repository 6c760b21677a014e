// The page on the offscreen platform: where its panes sit, the splitter dragged with the
// mouse and undone by the next resize, and its picture in both skins.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Panox/DlgDecodeWall.h"
#include "plugins/Panox/Strategy/DlgDecStrategyMgr.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"
#include "plugins/Panox/tests/support/TestSkin.h"
#include "plugins/Panox/tests/support/WallRecords.h"

namespace dlg_decode_wall_test {

// Holds one page inside a popup that stands for the host's view bar. SetUp loads just the skin, so
// a test that needs walls or strategies fills business_ before MakePage, whose ShowPanes starts
// the loading. Some tests destroy the page's window themselves to check what goes with it, while
// the page object stays and can create a window again.
class DlgDecodeWallTest : public ::testing::Test {
protected:
    void SetUp() override { UseSkin("Nocta"); }
    // The page goes before its host, and the skin after both, once no window draws with it. A test
    // may already have destroyed the window, and page_ may be empty.
    void TearDown() override {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        panox_test::ReleaseTestSkin(skin_);
    }
    void UseSkin(const char* name) { panox_test::SwitchTestSkin(skin_, name); }
    // The page as the host makes it: a child of its view bar, at the view bar's size, opened.
    void MakePage(int width, int height) {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgDecodeWall>();
        // The business goes in before Create, and the page has its full size before its panes are
        // shown.
        page_->SetBusiness(&business_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, width, height);
        page_->ShowPanes();
    }
    // Goes through screen coordinates, so the result does not depend on where the host lies or on
    // how deeply the child is nested in the page.
    CRect InPage(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        page_->ScreenToClient(&r);
        return r;
    }
    // Presses the splitter, moves its centre to x of the page, releases it there.
    void DragSplitterTo(int x) {
        // The bar is 5 pixels wide and is gripped at its middle column, 2. Its left edge therefore
        // ends at x - 2: a target of 262 puts it at 260. The height of 200 just has to lie on the
        // page.
        QWidget* bar = page_->Splitter().GetQWidget();
        const QPoint to = bar->mapFromGlobal(page_->GetQWidget()->mapToGlobal(QPoint(x, 200)));
        kvtest::Drag(bar, QPoint(2, 2), to);
    }

    // Declared before page_ and therefore destroyed after it; the page holds a pointer to this
    // object.
    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgDecodeWall> page_;
};

// The three parts fill the width without a gap: 215 for the pane, 5 for the splitter and the
// remaining 780 for the view. In height they end 3 pixels above the page's bottom, at 697 of 700.
// The global has to point to the same view the page returns.
TEST_F(DlgDecodeWallTest, ThePaneTheSplitterAndTheViewSideBySide) {
    MakePage(1000, 700);
    ASSERT_TRUE(page_->StrategyPaneHasWindow());
    ASSERT_TRUE(page_->WallViewHasWindow());
    EXPECT_EQ(InPage(*page_->StrategyPane()), CRect(0, 0, 215, 697));
    EXPECT_EQ(InPage(page_->Splitter()), CRect(215, 0, 220, 697));
    EXPECT_EQ(InPage(*page_->WallView()), CRect(220, 0, 1000, 697));
    EXPECT_EQ(page_->Splitter().GetMinimum(), 10);
    EXPECT_EQ(page_->Splitter().GetMaximum(), 490);
    EXPECT_TRUE(page_->StrategyPane()->IsWindowVisible());
    EXPECT_TRUE(page_->WallView()->IsWindowVisible());
    EXPECT_EQ(g_pVideoWallMgr, page_->WallView());
}

// After the drag the splitter takes 260 to 265 and the view starts right behind it. The resize
// puts the boundary back at 215 whatever was dragged, and the bottom follows the new height: 600 -
// 3 = 597.
TEST_F(DlgDecodeWallTest, ADraggedSplitterMovesTheBoundaryUntilTheNextResize) {
    MakePage(1000, 700);
    DragSplitterTo(262);  // its centre: the left edge goes from 215 to 260
    EXPECT_EQ(InPage(*page_->StrategyPane()), CRect(0, 0, 260, 697));
    EXPECT_EQ(InPage(*page_->WallView()), CRect(265, 0, 1000, 697));
    page_->MoveWindow(0, 0, 900, 600);
    EXPECT_EQ(InPage(*page_->StrategyPane()), CRect(0, 0, 215, 597));
    EXPECT_EQ(InPage(*page_->WallView()), CRect(220, 0, 900, 597));
}

// The pointers are kept from before the hiding. Finding the same ones afterwards shows that
// HidePanes hides the windows instead of destroying and rebuilding them.
TEST_F(DlgDecodeWallTest, HiddenAndShownAgainTheSamePanesComeBack) {
    MakePage(800, 600);
    CDlgDecStrategyMgr* pane = page_->StrategyPane();
    CDlgVideoWallMgr* view = page_->WallView();
    page_->HidePanes();
    EXPECT_FALSE(page_->IsWindowVisible());
    EXPECT_FALSE(view->IsWindowVisible());
    page_->ShowPanes();
    EXPECT_EQ(page_->StrategyPane(), pane);
    EXPECT_EQ(page_->WallView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
}

// Nothing reaches the view through the global once the page's window went.
TEST_F(DlgDecodeWallTest, TheViewsGlobalGoesWithItsWindow) {
    MakePage(800, 600);
    // Checked first, so that the null after DestroyWindow proves a change. The page object itself
    // is still alive then, and its getters have to return null too.
    ASSERT_NE(g_pVideoWallMgr, nullptr);
    page_->DestroyWindow();
    EXPECT_EQ(g_pVideoWallMgr, nullptr);
    EXPECT_EQ(page_->StrategyPane(), nullptr);
    EXPECT_EQ(page_->WallView(), nullptr);
}

// The GUI thread's events until the condition holds; ctest's own limit ends a hang.
// The platform's wall with 白班策略 running on three outputs (one screen each) and 夜班策略
// idle; a list of three notices from the platform marks all three outputs, in the tree's model.
TEST_F(DlgDecodeWallTest, ASyncListFromThePlatformMarksEveryOutputItNames) {
    KvDOMAIN::MonitorWall wall;
    CopyText(wall.MonitorWallID, "wall-1");
    wall.MonitorWallName = "指挥中心大屏";
    business_.MonitorWalls = {wall};
    KvDOMAIN::DecStrategy day, night;
    CopyText(day.DecStrategyID, "strategy-day");
    CopyText(day.Name, "白班策略");
    day.MonitorWallID = "wall-1";
    // This flag makes the day strategy the running one; the night strategy leaves it at its
    // default.
    day.IsEnable = 1;
    for (int i = 1; i <= 3; ++i) {
        KvDOMAIN::DecOutStrategy o;
        // The output and screen ids are built from the counter in the same way in the notices
        // below. A notice finds its item by them, so both loops have to change together.
        CopyText(o.DecOutStrategyID, "out-" + std::to_string(i));
        KvDOMAIN::DecOutTour t;
        CopyText(t.DecOutTourId, "screen-" + std::to_string(i));
        o.DecOutTourList = {t};
        day.DecOutStrategyList.push_back(o);
    }
    CopyText(night.DecStrategyID, "strategy-night");
    CopyText(night.Name, "夜班策略");
    night.MonitorWallID = "wall-1";
    // Stored before MakePage, because the tree loads its strategies from here once the panes are
    // shown.
    business_.DecStrategies = {day, night};
    MakePage(1000, 700);
    CDlgStrategyGroup* tree = page_->StrategyPane()->StrategyGroup();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(g_pStrategyGroup, tree);
    // Loading takes a while, and the wall may appear before its strategies, so the wait asks for
    // both children and not just for the wall.
    ASSERT_TRUE(uitest::WaitFor([tree] {
        return tree->Model().Wall("wall-1") != nullptr &&
               tree->Model().Wall("wall-1")->Children.size() == 2;
    }));
    panox::StrategyItem* running = tree->Model().RunningStrategy("wall-1");
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->Label, "白班策略");
    EXPECT_EQ(running->Image, 6);
    EXPECT_EQ(tree->Model().Wall("wall-1")->Child("strategy-night")->State, 6);
    // Exactly one subscription: a second one would deliver the notices twice.
    ASSERT_EQ(business_.CallCount("Subscribe"), 1);
    EXPECT_TRUE(tree->IsSubscribed());

    // One list carries three notices that differ in output and screen, to check that handling does
    // not stop after the first.
    std::vector<KvDOMAIN::DecStrategySyncInfo> list(3);
    for (int i = 0; i < 3; ++i) {
        CopyText(list[i].MonitorWallID, "wall-1");
        CopyText(list[i].DecStrategyID, "strategy-day");
        CopyText(list[i].DecOutStrategyID, "out-" + std::to_string(i + 1));
        CopyText(list[i].DecOutTourId, "screen-" + std::to_string(i + 1));
    }
    // The notice takes effect later, on the GUI thread, so the test waits for the last output
    // named and then checks the three together, with the image of the screen below each.
    business_.FireDecStrategySynNotify(0, 0, list);
    ASSERT_TRUE(
        uitest::WaitFor([running] { return running->Child("out-3")->State == panox::kRunning; }));
    for (const char* out : {"out-1", "out-2", "out-3"}) {
        EXPECT_EQ(running->Child(out)->State, panox::kRunning) << out;
        EXPECT_EQ(running->Child(out)->Children.front()->Image, 16) << out;
    }
    // The window goes: the status and answer callbacks are withdrawn, the globals cleared.
    page_->DestroyWindow();
    // Asked after DestroyWindow. The -1 in the next lines is the double's answer when no callback
    // is registered any more.
    EXPECT_EQ(g_pStrategyGroup, nullptr);
    EXPECT_EQ(business_.FireDecOnWallServerStatus(0), -1);
    std::string text = "x";
    EXPECT_EQ(business_.FireMonitorWallResUsage(13, -5, text), -1);
    // A notice without a tree is dropped; the next window starts the task again.
    business_.FireDecStrategySynNotify(0, 0, list);
    ASSERT_TRUE(page_->Create(&host_));
    // The same page object gets its second window. The business set in MakePage still applies and
    // is not set again.
    page_->MoveWindow(0, 0, 1000, 700);
    page_->ShowPanes();
    CDlgStrategyGroup* second = page_->StrategyPane()->StrategyGroup();
    ASSERT_TRUE(
        uitest::WaitFor([second] { return second->Model().RunningStrategy("wall-1") != nullptr; }));
    // The item found earlier belonged to the first tree and went with it, so the strategy is
    // looked up afresh in the new model.
    panox::StrategyItem* again = second->Model().RunningStrategy("wall-1");
    ASSERT_NE(again, nullptr);
    // Idle here shows that the notice fired between the two windows left nothing behind. The same
    // list, fired again, then marks the outputs, so the new tree is receiving notices.
    EXPECT_EQ(again->Child("out-1")->State, panox::kIdle);
    business_.FireDecStrategySynNotify(0, 0, list);
    ASSERT_TRUE(
        uitest::WaitFor([again] { return again->Child("out-3")->State == panox::kRunning; }));
}

// The platform's wall of 2 x 2 monitors with 白班策略 running on its left half and 夜班策略
// idle, as the tree loads them.
void FillWallAndStrategies(FakeBusiness& business) {
    // The lists are assigned and not appended to, so the screenshot test can call this once per
    // skin without doubling the records.
    business.MonitorWalls = {panox_test::WallRecord("wall-1", 1920, 1080, 2, 2)};
    KvDOMAIN::DecOutChann left;
    CopyText(left.DecOutChannID, "chan-1");
    left.Name = "左屏";
    left.WallInnerIndex = 1;
    business.DecOutChanns = {left};
    KvDOMAIN::DecStrategy day, night;
    CopyText(day.DecStrategyID, "strategy-day");
    CopyText(day.Name, "白班策略");
    day.MonitorWallID = "wall-1";
    day.IsEnable = 1;
    day.MonitorWidth = 1920;
    day.MonitorHight = 1080;
    KvDOMAIN::DecOutStrategy out;
    CopyText(out.DecOutStrategyID, "out-1");
    CopyText(out.DecOutChannID, "chan-1");
    CopyText(out.Name, "左屏");
    // 960 of the strategy's 1920 units across and the full 1080 down: the left half of the wall.
    out.MonitorWidth = 960;
    out.MonitorHight = 1080;
    KvDOMAIN::DecOutTour screen;
    CopyText(screen.DecOutTourId, "screen-1");
    CopyText(screen.Name, "左屏轮巡");
    out.DecOutTourList = {screen};
    day.DecOutStrategyList = {out};
    CopyText(night.DecStrategyID, "strategy-night");
    CopyText(night.Name, "夜班策略");
    night.MonitorWallID = "wall-1";
    business.DecStrategies = {day, night};
}

// A click on the strategy's label in the tree draws the strategy on its wall.
void ClickStrategy(CDlgStrategyGroup& tree, const std::string& id) {
    // The strategies arrive some time after the page is shown. The wall can still be absent, or
    // present without this child, so both are checked before the item is used.
    ASSERT_TRUE(uitest::WaitFor([&] {
        const panox::StrategyItem* wall = tree.Model().Wall("wall-1");
        return wall != nullptr && wall->Child(id) != nullptr;
    }));
    const panox::StrategyItem* item = tree.Model().Wall("wall-1")->Child(id);
    CRect r;
    // TRUE asks for the rectangle of the label's text. The click lands 3 pixels inside its left
    // edge at half height, so it hits the text and not the space around it.
    ASSERT_TRUE(tree.Tree().GetItemRect(item->Handle, &r, TRUE));
    kvtest::Click(tree.Tree(),
                  QPoint(static_cast<int>(r.left + 3), static_cast<int>((r.top + r.bottom) / 2)));
}

// Follows a click from the tree to the view: the wall is set, the canvas shows the strategy's id,
// and one screen appears for its output.
TEST_F(DlgDecodeWallTest, SelectingAStrategyInTheTreeDrawsItsWall) {
    FillWallAndStrategies(business_);
    MakePage(1000, 640);
    CDlgStrategyGroup* tree = page_->StrategyPane()->StrategyGroup();
    ClickStrategy(*tree, "strategy-day");
    CDlgDecScreenS* canvas = page_->WallView()->Canvas();
    EXPECT_STREQ(page_->WallView()->WallOnShow().MonitorWallID, "wall-1");
    EXPECT_EQ(canvas->StrategyId(), "strategy-day");
    EXPECT_TRUE(canvas->IsWindowVisible());
    ASSERT_NE(canvas->Screen("out-1"), nullptr);
    // The screen lies on the canvas's left half.
    CRect onCanvas, whole;
    canvas->Screen("out-1")->GetWindowRect(&onCanvas);
    canvas->GetWindowRect(&whole);
    EXPECT_EQ(onCanvas.left, whole.left);
    // A tolerance of 2 pixels leaves room for rounding when units are scaled to the canvas.
    EXPECT_NEAR(static_cast<double>(onCanvas.Width()), whole.Width() / 2.0, 2.0);
    ClickStrategy(*tree, "strategy-night");
    EXPECT_EQ(canvas->StrategyId(), "strategy-night");
    // The night strategy has no outputs, so choosing it has to clear the screen drawn for the day
    // strategy.
    EXPECT_EQ(canvas->ScreenCount(), 0u);
}

TEST_F(DlgDecodeWallTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        FillWallAndStrategies(business_);
        MakePage(1000, 640);
        CDlgStrategyGroup* tree = page_->StrategyPane()->StrategyGroup();
        ClickStrategy(*tree, "strategy-day");
        CDlgDecScreenS* canvas = page_->WallView()->Canvas();
        // The canvas fills its screens step by step; a picture taken earlier could show it half
        // done.
        ASSERT_TRUE(uitest::WaitFor([canvas] { return !canvas->Filling(); }));
        const QString file =
            QString("%1/%2_videowall_page.png").arg(kittest::ScreenshotDir(), skin);
        EXPECT_TRUE(kittest::Shot(*page_).save(file)) << skin;
        // The next round makes the page and the popup again, so both windows have to go first, the
        // child before its parent.
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
}

}  // namespace dlg_decode_wall_test
