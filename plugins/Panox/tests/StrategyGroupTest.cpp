// The strategy tree's window against the business double, its loaders on a clock the test
// moves: what stands in the tree control, a strategy that comes before its wall, the
// subscription as the page hides and shows, the answer that asks for a new query, the menus a
// right click opens, the loading tip, and the threads stopped with the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/LoaderClock.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/tests/support/StrategyTree.h"
#include "plugins/Panox/tests/support/TestSkin.h"

namespace strategy_group_test {

using panox::StrategyItem;

KvDOMAIN::MonitorWall Wall(const std::string& id, const std::string& name) {
    KvDOMAIN::MonitorWall wall;
    CopyText(wall.MonitorWallID, id);
    wall.MonitorWallName = name;
    return wall;
}

// One output with one screen whose window (auto-decoding or not) shows one camera.
KvDOMAIN::DecStrategy Strategy(const std::string& id, const std::string& name,
                               const std::string& wall, int isEnable, bool autoDecode = false) {
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, id);
    CopyText(s.Name, name);
    s.MonitorWallID = wall;
    s.IsEnable = isEnable;
    KvDOMAIN::DecDisTour tour;
    CopyText(tour.DecDisTourID, "tour-" + id);
    CopyText(tour.CameraId, "cam-1");
    KvDOMAIN::DecDisStrategy window;
    CopyText(window.DecDisStrategyID, "win-" + id);
    CopyText(window.Name, "窗口一");
    window.AutoDecEnable = autoDecode;
    window.DecDisTourList = {tour};
    KvDOMAIN::DecOutTour screen;
    CopyText(screen.DecOutTourId, "screen-" + id);
    CopyText(screen.Name, "左屏轮巡");
    screen.DecDisStrategyList = {window};
    KvDOMAIN::DecOutStrategy output;
    CopyText(output.DecOutStrategyID, "out-" + id);
    CopyText(output.Name, "左屏");
    output.DecOutTourList = {screen};
    s.DecOutStrategyList = {output};
    return s;
}

class StrategyGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(panox_test::SwitchTestSkin(skin_, "Nocta"));
        CDlgStrategyGroup::UseLoaderClock(&clock_);
        KvDOMAIN::Camera camera;
        CopyText(camera.DeviceID, "cam-1");
        camera.Name = "东门入口";
        camera.Status = 1;
        business_.Cameras["cam-1"] = camera;
        business_.MonitorWalls = {Wall("wall-1", "指挥中心大屏")};
        business_.DecStrategies = {Strategy("day", "白班策略", "wall-1", 1, true),
                                   Strategy("night", "夜班策略", "wall-1", 0)};
    }
    void TearDown() override {
        panox_test::DestroyStrategyTree(host_, tree_);
        panox_test::ReleaseTestSkin(skin_);
    }
    void MakeTree() {
        ASSERT_NO_FATAL_FAILURE(panox_test::MakeStrategyTree(host_, tree_, &business_, &store_));
    }
    // Rounds of the loaders until the condition holds: each ends with all three asleep, what
    // they handed over posted.
    void RunRounds(const std::function<bool()>& done) {
        for (;;) {
            QCoreApplication::processEvents();
            if (done()) return;
            clock_.WaitForSleepers(3);
            QCoreApplication::processEvents();
            if (done()) return;
            clock_.Advance(1000);
        }
    }
    // The first show; the loaders' first rounds.
    void ShowAndLoad(size_t strategies) {
        tree_->ShowPanel();
        clock_.WaitForSleepers(3);
        clock_.Advance(100);
        RunRounds([&] { return store_.Size() == strategies; });
    }
    StrategyItem* Item(const std::string& wall, const std::string& strategy = "") {
        StrategyItem* w = tree_->Model().Wall(wall);
        return strategy.empty() || w == nullptr ? w : w->Child(strategy);
    }
    // A click on the item's label, with either button.
    void Click(const StrategyItem& item, Qt::MouseButton button) {
        CRect r;
        ASSERT_TRUE(tree_->Tree().GetItemRect(item.Handle, &r, TRUE));
        const QPoint at(static_cast<int>(r.left + 3), static_cast<int>((r.top + r.bottom) / 2));
        kvtest::Click(tree_->Tree(), at, button);
    }
    struct Entry {
        UINT id;
        UINT state;
        bool operator==(const Entry& o) const { return id == o.id && state == o.state; }
    };
    // The menu a right click on the item opens: its entries and their greyed and check flags.
    std::vector<Entry> RightClickMenu(const StrategyItem& item) {
        std::vector<Entry> entries;
        bool shown = false;
        kvui::test::SetMenuHandler([&](CMenu& menu) {
            shown = true;
            for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
                const UINT id = menu.GetMenuItemID(i);
                entries.push_back({id, menu.GetMenuState(id, MF_BYCOMMAND) &
                                           (MF_GRAYED | MF_CHECKED)});
            }
        });
        Click(item, Qt::RightButton);
        kvui::test::SetMenuHandler(nullptr);
        EXPECT_TRUE(shown);
        return entries;
    }

    FakeBusiness business_;
    StrategyStore store_;
    panox::ManualLoaderClock clock_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgStrategyGroup> tree_;
};

TEST_F(StrategyGroupTest, WallsAndStrategiesStandInTheTreeWithTheirStatesAndImages) {
    KvDOMAIN::DecOutChann second, first;
    CopyText(second.DecOutChannID, "chan-2");
    second.WallInnerIndex = 2;
    CopyText(first.DecOutChannID, "chan-1");
    first.WallInnerIndex = 1;
    business_.DecOutChanns = {second, first};
    MakeTree();
    ShowAndLoad(2);
    CCustomTreeCtrl& tree = tree_->Tree();
    const HTREEITEM wall = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(wall), "指挥中心大屏");
    struct Row {
        HTREEITEM item;
        const char* text;
        int kind;
        const char* id;
        int state;
        int image;
    };
    // Strategies stand in the order their wall let them through.
    const HTREEITEM day = Item("wall-1", "day")->Handle;
    const HTREEITEM night = Item("wall-1", "night")->Handle;
    EXPECT_EQ(tree.GetParentItem(day), wall);
    EXPECT_EQ(tree.GetParentItem(night), wall);
    const HTREEITEM output = tree.GetChildItem(day);
    const HTREEITEM screen = tree.GetChildItem(output);
    const HTREEITEM window = tree.GetChildItem(screen);
    const HTREEITEM camera = tree.GetChildItem(window);
    for (const Row& row : std::vector<Row>{
             {wall, "指挥中心大屏", panox::kWallItem, "wall-1", panox::kIdle, 0},
             {day, "白班策略", panox::kStrategyItem, "day", panox::kRunning, 6},
             {night, "夜班策略", panox::kStrategyItem, "night", panox::kIdle, 4},
             {output, "左屏", panox::kOutputItem, "out-day", panox::kIdle, 8},
             {screen, "左屏轮巡", panox::kScreenItem, "screen-day", panox::kIdle, 14},
             {window, "窗口一", panox::kWindowItem, "win-day", panox::kAutoIdle, 28},
             {camera, "东门入口", panox::kCameraItem, "tour-day,cam-1", panox::kIdle, 22}}) {
        const StrategyItem* item = tree_->ItemOf(row.item);
        ASSERT_NE(item, nullptr) << row.text;
        EXPECT_EQ(tree.GetItemText(row.item), row.text);
        EXPECT_EQ(item->Kind, row.kind) << row.text;
        EXPECT_EQ(item->Id, row.id) << row.text;
        EXPECT_EQ(item->State, row.state) << row.text;
        int image = -1, selected = -1;
        tree.GetItemImage(row.item, image, selected);
        EXPECT_EQ(image, row.image) << row.text;
        EXPECT_EQ(selected, row.image + 1) << row.text;
    }
    EXPECT_EQ(tree_->ItemOf(window)->Extra, 1);
    EXPECT_EQ(tree_->Model().RunningStrategy("wall-1"), tree_->ItemOf(day));
    EXPECT_EQ(business_.CallCount("Subscribe"), 1);
    EXPECT_TRUE(tree_->IsSubscribed());
    ASSERT_TRUE(uitest::WaitFor([&] { return tree_->OutputChannels().size() == 2; }));
    EXPECT_STREQ(tree_->OutputChannels()[0].DecOutChannID, "chan-1");
    // The cache's notice of a strategy the whole list brought already adds nothing.
    const KvDOMAIN::DecStrategy again = business_.DecStrategies[1];
    UpdateDataType event;
    event.DataType = UpdateData::kDecStrategies;
    event.Operation = UpdateData::kDecStrategyAdded;
    event.Items = {const_cast<KvDOMAIN::DecStrategy*>(&again)};
    business_.FireDataUpdate(event);
    const UINT count = tree.GetCount();
    clock_.WaitForSleepers(3);
    clock_.Advance(1000);
    clock_.WaitForSleepers(3);  // the round offered it, and its copy is posted
    QCoreApplication::processEvents();
    EXPECT_EQ(tree_->StrategyLoader().Queued(), 0u);
    EXPECT_EQ(tree.GetCount(), count);
    EXPECT_EQ(tree_->Model().Wall("wall-1")->Children.size(), 2u);
    for (const char* query : {"QueryMonitorWall", "QueryDecOutChann", "QueryDecStrategy"})
        EXPECT_EQ(business_.CallCount(query), 1) << query;
}

// 夜班策略 belongs to a wall the platform names later: it waits in its loader, and stands
// once the wall's notice brought the wall. A strategy whose wall never comes goes 15 s after
// the last queued strategy.
TEST_F(StrategyGroupTest, AStrategyBeforeItsWallAppearsWithTheWallOrGoesAfterFifteenSeconds) {
    business_.DecStrategies = {Strategy("day", "白班策略", "wall-1", 0),
                               Strategy("night", "夜班策略", "wall-2", 0),
                               Strategy("lost", "无墙策略", "wall-none", 0)};
    MakeTree();
    ShowAndLoad(1);
    EXPECT_EQ(Item("wall-2"), nullptr);
    EXPECT_EQ(tree_->StrategyLoader().Queued(), 2u);
    const KvDOMAIN::MonitorWall wall2 = Wall("wall-2", "备用大屏");
    business_.MonitorWalls.push_back(wall2);
    UpdateDataType event;
    event.DataType = UpdateData::kMonitorWalls;
    event.Operation = UpdateData::kMonitorWallAdded;
    event.Items = {const_cast<KvDOMAIN::MonitorWall*>(&wall2)};
    business_.FireDataUpdate(event);
    // The wall goes over in the walls' next second, the strategy then in the strategies'.
    RunRounds([&] { return Item("wall-2", "night") != nullptr; });
    EXPECT_EQ(tree_->Tree().GetItemText(Item("wall-2")->Handle), "备用大屏");
    EXPECT_EQ(tree_->Model().Walls().size(), 2u);
    // The last strategy was queued at the start: from 15 s on its loader lets it go. A sleeper
    // may be the walls' loader, and the strategies' one may end at any step: the clock goes on
    // while someone sleeps, until the strategies' loader has ended.
    while (tree_->StrategyLoader().IsRunning() && clock_.Now() < 60000) {
        if (clock_.Sleepers() > 0)
            clock_.Advance(1000);
        else
            std::this_thread::yield();
    }
    ASSERT_FALSE(tree_->StrategyLoader().IsRunning());
    EXPECT_GE(clock_.Now(), 15000);
    tree_->StrategyLoader().WaitUntilEnded();
    EXPECT_EQ(tree_->StrategyLoader().Queued(), 0u);
    EXPECT_EQ(store_.Find("lost"), nullptr);
}

TEST_F(StrategyGroupTest, HidingWithTwoRunningStrategiesUnsubscribesOnceShowingSubscribesEach) {
    business_.MonitorWalls = {Wall("wall-1", "指挥中心大屏"), Wall("wall-2", "备用大屏")};
    business_.DecStrategies = {Strategy("day", "白班策略", "wall-1", 1),
                               Strategy("other", "备用策略", "wall-2", 1)};
    MakeTree();
    ShowAndLoad(2);
    business_.ClearCalls();
    tree_->HidePanel();
    std::vector<FakeCall> calls = business_.CallsOf("Subscribe");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].StartsWith({1L}));
    EXPECT_FALSE(calls[0].Arg<bool>(1));
    EXPECT_FALSE(tree_->IsSubscribed());
    int image = -1, selected = -1;
    tree_->Tree().GetItemImage(Item("wall-1", "day")->Handle, image, selected);
    EXPECT_EQ(image, 4);
    EXPECT_FALSE(tree_->IsWindowVisible());
    // The running map kept both: they run again, each subscribed.
    business_.ClearCalls();
    tree_->ShowPanel();
    calls = business_.CallsOf("Subscribe");
    ASSERT_EQ(calls.size(), 2u);
    for (const FakeCall& call : calls) EXPECT_TRUE(call.Arg<bool>(1));
    tree_->Tree().GetItemImage(Item("wall-2", "other")->Handle, image, selected);
    EXPECT_EQ(image, 6);
    EXPECT_EQ(business_.CallCount("QueryMonitorWall"), 0);
}

// The platform says the wall list changed under the query: the next show asks again, once.
TEST_F(StrategyGroupTest, AWallAnswerOfMinus1202QueriesAgainAtTheNextShow) {
    MakeTree();
    ShowAndLoad(2);
    std::string text = "电视墙资源已变更";
    business_.FireMonitorWallResUsage(panox::kMonitorWallResource, -1202, text);
    ASSERT_TRUE(uitest::WaitFor([&] { return tree_->QueriesAgainAtNextShow(); }));
    tree_->HidePanel();
    business_.ClearCalls();
    tree_->ShowPanel();
    EXPECT_FALSE(tree_->QueriesAgainAtNextShow());
    EXPECT_EQ(business_.Calls(), (std::vector<std::string>{"QueryMonitorWall", "QueryDecOutChann",
                                                           "QueryDecStrategy", "Subscribe"}));
    business_.ClearCalls();
    tree_->HidePanel();
    tree_->ShowPanel();
    EXPECT_EQ(business_.CallCount("QueryMonitorWall"), 0);
}

// The kit's tree selects the item a right click lands on; the menu is that item's.
TEST_F(StrategyGroupTest, ARightClickOpensTheItemsMenuByKind) {
    MakeTree();
    ShowAndLoad(2);
    StrategyItem* day = Item("wall-1", "day");
    StrategyItem* night = Item("wall-1", "night");
    tree_->Tree().Expand(day->Handle, TVE_EXPAND);
    StrategyItem* output = day->Children[0].get();
    StrategyItem* screen = output->Children[0].get();
    StrategyItem* window = screen->Children[0].get();
    tree_->Tree().Expand(window->Handle, TVE_EXPAND);  // windows open closed
    struct Case {
        StrategyItem* item;
        std::vector<Entry> entries;
    };
    for (const Case& c : std::vector<Case>{
             {Item("wall-1"), {{3001, 0}}},
             {day, {{3005, 0}, {3010, MF_GRAYED}, {3011, 0}}},  // running
             {night, {{3005, 0}, {3010, 0}, {3011, MF_GRAYED}}},
             {output, {{3003, 0}}},
             {screen, {{3006, 0}, {3007, 0}}},
             {window, {{3004, 0}, {3012, MF_CHECKED}}},  // auto-decoding: state 8
             {window->Children[0].get(), {{3008, 0}, {3009, 0}}}}) {
        EXPECT_EQ(RightClickMenu(*c.item), c.entries) << c.item->Label;
        EXPECT_EQ(tree_->Tree().GetSelectedItem(), c.item->Handle) << c.item->Label;
    }
    window->State = panox::kIdle;
    EXPECT_EQ(RightClickMenu(*window), (std::vector<Entry>{{3004, 0}, {3012, 0}}));
    // A strategy the store does not hold opens an empty menu.
    store_.Remove("night");
    EXPECT_TRUE(RightClickMenu(*night).empty());
}

TEST_F(StrategyGroupTest, TheLoadingTipIsMadeHiddenWithItsPictureCentred) {
    MakeTree();
    CDlgLoadingTip& tip = tree_->LoadingTip();
    ASSERT_NE(tip.GetSafeHwnd(), 0);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.Picture().IsLoaded());
    EXPECT_EQ(tip.Picture().GetFrameCount(), 8);
    CRect client, picture;
    tip.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 500, 268));  // 333 x 165 dialog units
    auto pictureRect = [&] {
        tip.Picture().GetWindowRect(&picture);
        tip.ScreenToClient(&picture);
        return picture;
    };
    EXPECT_EQ(pictureRect(), CRect(130, 14, 370, 254));
    tip.MoveWindow(0, 0, 200, 100);
    EXPECT_EQ(pictureRect(), CRect(-20, -70, 220, 170));
}

// The service going down shows the running strategy idle and keeps it as the wall's running
// one; coming back it runs again, subscribed and started once.
TEST_F(StrategyGroupTest, TheDecodeServiceDownAndUpAgain) {
    MakeTree();
    ShowAndLoad(2);
    StrategyItem* day = Item("wall-1", "day");
    business_.ClearCalls();
    business_.FireDecOnWallServerStatus(0);
    ASSERT_TRUE(uitest::WaitFor([&] { return day->State == panox::kIdle; }));
    int image = -1, selected = -1;
    tree_->Tree().GetItemImage(day->Handle, image, selected);
    EXPECT_EQ(image, 4);
    EXPECT_FALSE(tree_->IsSubscribed());
    EXPECT_EQ(business_.CallCount("Subscribe"), 0);
    EXPECT_EQ(tree_->Model().RunningStrategy("wall-1"), day);
    business_.FireDecOnWallServerStatus(1);
    ASSERT_TRUE(uitest::WaitFor([&] { return day->State == panox::kRunning; }));
    EXPECT_TRUE(tree_->IsSubscribed());
    EXPECT_EQ(business_.Calls(), (std::vector<std::string>{"Subscribe", "StartDecStrategy"}));
    EXPECT_TRUE(business_.LastCall("StartDecStrategy").StartsWith({std::string("day")}));
}

// The task, the listener and the loaders stop with the window; nothing reaches it after.
TEST_F(StrategyGroupTest, EveryThreadStopsWithTheWindow) {
    MakeTree();
    ShowAndLoad(2);
    ASSERT_TRUE(tree_->WallLoader().IsRunning());
    const long key = tree_->Key;
    EXPECT_TRUE(business_.HasDataUpdateListener(key));
    tree_->DestroyWindow();
    EXPECT_FALSE(tree_->WallLoader().IsRunning());
    EXPECT_FALSE(tree_->ChannelLoader().IsRunning());
    EXPECT_FALSE(tree_->StrategyLoader().IsRunning());
    EXPECT_FALSE(business_.HasDataUpdateListener(key));
    EXPECT_EQ(g_pStrategyGroup, nullptr);
    tree_->WallLoader().QueueAdded(Wall("wall-3", "新墙"));
    EXPECT_FALSE(tree_->WallLoader().IsRunning());
}

}  // namespace strategy_group_test
