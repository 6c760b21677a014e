// The strategy tree's commands as the operator runs them from the menus, against the business
// double: what each request carries, what the tree and the strategy list become, the boxes
// shown, and a refused request that leaves everything as it was.
#include <QCoreApplication>
#include <algorithm>

#include "Common/Domain/CopyText.h"
#include "DeviceTree/Choosers/DlgDeviceGroupFloat.h"
#include "plugins/Panox/Dialogs/DlgDecOutTourAdd.h"
#include "plugins/Panox/Dialogs/DlgTourInfo.h"
#include "plugins/Panox/Strategy/DlgDecStrategyAdd.h"
#include "plugins/Panox/Strategy/DlgDecStrategyAddSuccess.h"
#include "plugins/Panox/Strategy/StrategyMenus.h"
#include "plugins/Panox/Wall/WallCellRecord.h"
#include "plugins/Panox/tests/support/StrategyTreeHarness.h"

namespace strategy_commands_test {

using panox::StrategyItem;
using panox_test::Box;

// WallInnerIndex is the number the wall order goes by. Sorting by id or name would put 10 before
// 2, so the order test relies on this field being set.
KvDOMAIN::DecOutChann Channel(const std::string& id, const std::string& wall, int position) {
    KvDOMAIN::DecOutChann c;
    CopyText(c.DecOutChannID, id);
    c.Name = "输出" + std::to_string(position);
    c.MonitorWallID = wall;
    c.WallInnerIndex = position;
    return c;
}

// One output whose screen has one window showing two cameras.
KvDOMAIN::DecStrategy Strategy(const std::string& id, const std::string& wall, int isEnable) {
    // Child ids are built from the strategy's id, so several strategies can be loaded side by
    // side: "day" gives out-day, screen-day, win-day and tour-cam-1-day. The camera ids are the
    // same in each strategy, which lets the tests count how often one camera is in use.
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, id);
    CopyText(s.Name, "方案" + id);
    s.MonitorWallID = wall;
    s.IsEnable = isEnable;
    // Built from the inside out, because the lists hold values: a window changed after it went
    // into the screen's list would leave the copy in that list as it was.
    KvDOMAIN::DecDisStrategy window;
    CopyText(window.DecOutTourId, "screen-" + id);
    CopyText(window.DecDisStrategyID, "win-" + id);
    CopyText(window.Name, "子屏1");
    for (const char* camera : {"cam-1", "cam-2"}) {
        KvDOMAIN::DecDisTour tour;
        CopyText(tour.DecDisTourID, std::string("tour-") + camera + "-" + id);
        CopyText(tour.CameraId, camera);
        CopyText(tour.DecDisStrategyID, "win-" + id);
        // The 40 here and the 120 of the screen below are the numbers the tour info dialogs are
        // expected to show. Both differ from the 15 seconds a camera gets when its screen has no
        // interval entry.
        tour.IntervalTime = 40;
        window.DecDisTourList.push_back(tour);
    }
    KvDOMAIN::DecOutTour screen;
    CopyText(screen.DecOutTourId, "screen-" + id);
    CopyText(screen.Name, "屏");
    screen.IntervalTime = 120;
    screen.DecDisStrategyList = {window};
    KvDOMAIN::DecOutStrategy output;
    CopyText(output.DecOutStrategyID, "out-" + id);
    CopyText(output.Name, "输出1");
    output.DecOutTourList = {screen};
    s.DecOutStrategyList = {output};
    return s;
}

// Status decides whether the add command takes the camera: 1 passes, 0 counts as offline and is
// left out.
KvDOMAIN::Camera Camera(const std::string& id, const std::string& name, int status) {
    KvDOMAIN::Camera camera;
    CopyText(camera.DeviceID, id);
    camera.Name = name;
    camera.Status = status;
    return camera;
}

// Paths of the fixture's items.
const std::vector<std::string> kWall{"wall-1"};
// A path names one id for each level, from the wall down, in the form Item and Choose take.
const std::vector<std::string> kDay{"wall-1", "day"};
const std::vector<std::string> kNight{"wall-1", "night"};
const std::vector<std::string> kOutput{"wall-1", "day", "out-day"};
const std::vector<std::string> kScreen{"wall-1", "day", "out-day", "screen-day"};
const std::vector<std::string> kWindow{"wall-1", "day", "out-day", "screen-day", "win-day"};
// A camera item's id joins the tour id and the camera id with a comma, since the camera id alone
// would not tell two tours of the same camera apart. Deleting sends just the part before the
// comma.
const std::vector<std::string> kCamera{"wall-1",  "day",     "out-day",
                                       "screen-day", "win-day", "tour-cam-1-day,cam-1"};

// Commands run against business_, the double, and their effects are read from three places: the
// tree with its model, the strategy list store_, and the shown boxes_. A test that expects a
// dialog queues the operator's answer with Then before it calls Choose, because the dialog runs
// inside that call.
class StrategyCommandsTest : public panox_test::StrategyTreeHarness {
protected:
    void SetUp() override {
        StrategyTreeHarness::SetUp();
        // The id cam-unknown, which a test chooses later, must stay out of this map: it stands for
        // a camera the business object does not know.
        business_.Cameras["cam-1"] = Camera("cam-1", "东门入口", 1);
        business_.Cameras["cam-2"] = Camera("cam-2", "西门入口", 1);
        business_.Cameras["cam-off"] = Camera("cam-off", "停车场", 0);
        KvDOMAIN::MonitorWall wall1, wall2;
        CopyText(wall1.MonitorWallID, "wall-1");
        wall1.MonitorWallName = "指挥中心大屏";
        CopyText(wall2.MonitorWallID, "wall-2");
        wall2.MonitorWallName = "备用大屏";
        business_.MonitorWalls = {wall1, wall2};
        // Two strategies share wall-1, so the rule of one running strategy a wall can be tried,
        // and wall-2 has one of its own. All start idle. Loaded, they make the counts used below:
        // 3 strategies and 3 x 2 = 6 camera entries.
        business_.DecStrategies = {Strategy("day", "wall-1", 0), Strategy("night", "wall-1", 0),
                                   Strategy("other", "wall-2", 0)};
    }
    // The add dialogs filled and confirmed as the operator does.
    void ThenNameStrategy(const std::string& name) {
        // The cast to a reference throws if some other dialog comes up, so an unexpected dialog
        // cannot pass as the right one.
        Then([name](CDialog& d) -> INT_PTR {
            auto& dialog = dynamic_cast<CDlgDecStrategyAdd&>(d);
            dialog.NameBox().SetWindowText(name.c_str());
            panox_test::ClickButton(d, CDlgDecStrategyAdd::kOkId);
            return IDCANCEL;  // not reached when OK ended it
        });
    }
    // mode is the position of the choice, not a number of windows: 0 gives one window, 1 gives
    // four and 2 gives nine. The screen's own interval is fixed at 30; the camera interval is left
    // to the test.
    void ThenAddScreen(const std::string& name, int mode, const char* cameraInterval = "15") {
        // The lambda copies the pointer cameraInterval, not its text, and runs later, so callers
        // have to pass a string that lives until the dialog is shown. The literals used here do.
        Then([=](CDialog& d) -> INT_PTR {
            auto& dialog = dynamic_cast<CDlgDecOutTourAdd&>(d);
            dialog.NameBox().SetWindowText(name.c_str());
            panox_test::PickMode(dialog, mode);
            dialog.ScreenIntervalBox().SetWindowText("30");
            dialog.CameraIntervalBox().SetWindowText(cameraInterval);
            panox_test::ClickButton(d, CDlgDecOutTourAdd::kOkId);
            return IDCANCEL;
        });
    }
    // The ids are held by value because the handler runs after this function has returned. No
    // button is clicked: the chosen ids are set on the dialog and IDOK is returned at once.
    void ThenChooseCameras(std::vector<std::string> ids) {
        Then([ids](CDialog& d) -> INT_PTR {
            dynamic_cast<DlgDeviceGroupFloat&>(d).chosenIds = ids;
            return IDOK;
        });
    }
    // The model's own record of what runs on wall-1, null when nothing does. The tests compare it
    // with the item's State and the stored IsEnable, which have to change together with it.
    StrategyItem* Running() const { return tree_->Model().RunningStrategy("wall-1"); }
    std::string Ids(const FakeCall& call) const { return call.Arg<std::string>(0); }
};

TEST_F(StrategyCommandsTest, AddingAStrategyTakesTheFirst64OutputsOfItsWallInWallOrder) {
    // Added from 70 down to 1, so the outputs arrive in the reverse of wall order, and six more
    // than the limit. Outputs 1 to 64 must remain, in rising order; cutting the list before
    // sorting it would keep 70 to 7 instead.
    for (int i = 70; i >= 1; --i)
        business_.DecOutChanns.push_back(Channel("chan-" + std::to_string(i), "wall-1", i));
    // Position 1 on the other wall would land among the first 64 if outputs were not picked by
    // wall.
    business_.DecOutChanns.push_back(Channel("chan-x", "wall-2", 1));
    MakeAndLoad();
    ThenNameStrategy("新方案");
    ASSERT_TRUE(Choose(kWall, panox::kCmdAddStrategy));
    ASSERT_EQ(business_.CallCount("AddDecStrategy"), 1);
    const auto sent = business_.LastCall("AddDecStrategy").Arg<KvDOMAIN::DecStrategy>(0);
    EXPECT_STREQ(sent.Name, "新方案");
    EXPECT_EQ(sent.MonitorWallID, "wall-1");
    // A new id begins with its kind in four digits: 0006 for a strategy, 0007 for its outputs, and
    // further down 0008 for a screen, 0009 for a window and 0010 for a camera's tour.
    EXPECT_EQ(std::string(sent.DecStrategyID).substr(0, 4), "0006");
    ASSERT_EQ(sent.DecOutStrategyList.size(), 64u);
    for (size_t i = 0; i < 64; ++i) {
        const KvDOMAIN::DecOutStrategy& out = sent.DecOutStrategyList[i];
        EXPECT_EQ(std::string(out.DecOutChannID), "chan-" + std::to_string(i + 1));
        EXPECT_EQ(std::string(out.DecOutStrategyID).substr(0, 4), "0007");
        // Each output repeats the id of the strategy it belongs to, so the new id has to be known
        // before the outputs are filled in.
        EXPECT_STREQ(out.DecStrategyID, sent.DecStrategyID);
        // No wall view here: no canvas put rectangles in.
        EXPECT_EQ(out.MonitorLeft + out.MonitorTop + out.MonitorWidth + out.MonitorHight, 0);
    }
    EXPECT_EQ(sent.MonitorWidth + sent.MonitorHight, 0);
    // Looked up by the id that was sent: tree, strategy list and platform must agree on it, or
    // later commands would name a strategy the platform does not have.
    const StrategyItem* added = Item({"wall-1", sent.DecStrategyID});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Label, "新方案");
    EXPECT_EQ(added->Children.size(), 64u);
    EXPECT_NE(store_.Find(sent.DecStrategyID), nullptr);
    // The selection goes to the first output of the new strategy, not to the strategy itself.
    EXPECT_EQ(tree_->ItemOf(tree_->Tree().GetSelectedItem()), added->Children.front().get());
    EXPECT_TRUE(boxes_.empty());
}

// A new id that cannot be had is told in a warning; what the command would have made is not
// there and nothing is sent.
TEST_F(StrategyCommandsTest, ANewIdThatCannotBeHadMakesNothingAndSendsNothing) {
    // kind is the GetSpaceNum argument that is made to fail. Adding a screen appears twice because
    // it needs two kinds: with 9 failing, the screen already has its id from kind 8 when the
    // window ids cannot be had, and the half-made screen must go as well.
    struct Case {
        int kind;
        std::vector<std::string> path;
        UINT command;
        const char* text;
        const char* request;
    } cases[] = {
        {6, kWall, panox::kCmdAddStrategy, "获取解码策略编号失败！", "AddDecStrategy"},
        {8, kOutput, panox::kCmdAddScreen, "获取解码输出轮巡编号失败！", "AddSpecDecOutTour"},
        {9, kOutput, panox::kCmdAddScreen, "获取解码显示策略编号失败！", "AddSpecDecOutTour"},
        {10, kWindow, panox::kCmdAddCamera, "获取解码显示轮巡编号失败！",
         "AddSpecDecDisTourList"},
    };
    MakeAndLoad();
    const UINT items = tree_->Tree().GetCount();
    for (const Case& c : cases) {
        // The failure is tied to this one kind, so ids of other kinds are still given and the
        // command gets as far as the step under test.
        business_.SetResultFor("GetSpaceNum", {c.kind}, -1);
        boxes_.clear();
        // The answer has to match the command: each add command opens its own dialog, and a
        // handler for another one would throw on its cast.
        if (c.command == panox::kCmdAddStrategy) ThenNameStrategy("新方案");
        if (c.command == panox::kCmdAddScreen) ThenAddScreen("屏", 3);
        if (c.command == panox::kCmdAddCamera) ThenChooseCameras({"cam-1", "cam-2"});
        ASSERT_TRUE(Choose(c.path, c.command)) << c.kind;
        EXPECT_EQ(boxes_, (std::vector<Box>{{3, "警告", c.text}})) << c.kind;
        EXPECT_EQ(business_.CallCount(c.request), 0) << c.kind;
        EXPECT_EQ(tree_->Tree().GetCount(), items) << c.kind;
        // The strategy list, the camera map and the screen intervals are checked apart from the
        // tree, as an entry left in just one of them would not show in the item count. The
        // intervals are empty because loaded screens get no entry there.
        EXPECT_EQ(store_.Size(), 3u);
        EXPECT_EQ(store_.Find("day")->DecOutStrategyList[0].DecOutTourList.size(), 1u);
        EXPECT_EQ(store_.Find("day")->DecOutStrategyList[0].DecOutTourList[0]
                      .DecDisStrategyList[0].DecDisTourList.size(), 2u);
        EXPECT_EQ(tree_->Model().Cameras().Size(), 6u) << c.kind;
        EXPECT_EQ(tree_->Model().ScreenIntervals().size(), 0u) << c.kind;
        // Lifted again, so the next row meets its own failure and no other.
        business_.SetResultFor("GetSpaceNum", {c.kind}, 0);
    }
}

TEST_F(StrategyCommandsTest, AThreeByThreeScreenHasNineNumberedWindowsAndTheNextGroupIndex) {
    MakeAndLoad();
    ThenAddScreen("左屏", 2, "20");
    ASSERT_TRUE(Choose(kOutput, panox::kCmdAddScreen));
    // Taken before the second add moves the selection. It is compared further down, once the
    // screen of the first add has been looked up.
    const StrategyItem* selected = tree_->ItemOf(tree_->Tree().GetSelectedItem());
    ThenAddScreen("右屏", 0);
    ASSERT_TRUE(Choose(kOutput, panox::kCmdAddScreen));
    // Both requests are needed, and LastCall would give just the second.
    const std::vector<FakeCall> calls = business_.CallsOf("AddSpecDecOutTour");
    ASSERT_EQ(calls.size(), 2u);
    const auto& first = calls[0].Arg<KvDOMAIN::SpecDecOutTour>(0);
    EXPECT_STREQ(first.DecStrategyID, "day");
    EXPECT_STREQ(first.DecOutStrategyID, "out-day");
    const KvDOMAIN::DecOutTour& tour = first.DecOutTour;
    EXPECT_EQ(std::string(tour.DecOutTourId).substr(0, 4), "0008");
    EXPECT_STREQ(tour.Name, "左屏");
    // OutMode carries the number of windows, 9 for the choice at position 2, not the position
    // itself.
    EXPECT_EQ(tour.OutMode, 9);
    // The loaded output already holds one screen, so the new ones count on from there: 2 here and
    // 3 for the second.
    EXPECT_EQ(tour.GroupIndex, 2);
    // This is the screen's own interval, from the first box. The camera interval, 20, is looked
    // for in the model below, under the screen's item, where later camera adds find it.
    EXPECT_EQ(tour.IntervalTime, 30);
    ASSERT_EQ(tour.DecDisStrategyList.size(), 9u);
    const StrategyItem* screen = Item({"wall-1", "day", "out-day", tour.DecOutTourId});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Children.size(), 9u);
    // Window names and DecDisChannIndex count from 1, the lists from 0. The label is checked both
    // in the model's item and in the tree control, since each holds its own text.
    for (int i = 0; i < 9; ++i) {
        const KvDOMAIN::DecDisStrategy& window = tour.DecDisStrategyList[i];
        const std::string label = "子屏" + std::to_string(i + 1);
        EXPECT_STREQ(window.Name, label.c_str());
        EXPECT_EQ(window.DecDisChannIndex, i + 1);
        EXPECT_STREQ(window.DecOutTourId, tour.DecOutTourId);
        EXPECT_EQ(std::string(window.DecDisStrategyID).substr(0, 4), "0009");
        EXPECT_EQ(screen->Children[i]->Label, label);
        EXPECT_EQ(screen->Children[i]->Id, window.DecDisStrategyID);
        EXPECT_EQ(tree_->Tree().GetItemText(screen->Children[i]->Handle), label);
    }
    // As with a new strategy, the first child is selected: here window 1 of the left screen.
    EXPECT_EQ(selected, screen->Children.front().get());
    EXPECT_EQ(tree_->Model().ScreenIntervals().at(screen), 20);
    const auto& third = calls[1].Arg<KvDOMAIN::SpecDecOutTour>(0).DecOutTour;
    EXPECT_EQ(third.GroupIndex, 3);
    EXPECT_EQ(third.OutMode, 1);
    EXPECT_EQ(store_.Find("day")->DecOutStrategyList[0].DecOutTourList.size(), 3u);
    EXPECT_TRUE(boxes_.empty());
}

// The loaded window holds two tours; the screen has no interval entry, so 15 seconds.
TEST_F(StrategyCommandsTest, CamerasAddedToAWindowFollowItsToursOfflineOnesLeftOut) {
    MakeAndLoad();
    // Three different cases: cam-2 is online and already in this window, which does not keep it
    // out; cam-off is offline and dropped; cam-unknown has no record that could call it offline,
    // so it is taken. Two tours are sent and the window grows from 2 to 4.
    ThenChooseCameras({"cam-2", "cam-off", "cam-unknown"});
    ASSERT_TRUE(Choose(kWindow, panox::kCmdAddCamera));
    ASSERT_EQ(business_.CallCount("AddSpecDecDisTourList"), 1);
    const auto sent =
        business_.LastCall("AddSpecDecDisTourList").Arg<KvDOMAIN::SpecDecDisTourList>(0);
    EXPECT_STREQ(sent.DecStrategyID, "day");
    EXPECT_STREQ(sent.DecOutStrategyID, "out-day");
    EXPECT_STREQ(sent.DecOutTourId, "screen-day");
    EXPECT_STREQ(sent.DecDisStrategyID, "win-day");
    ASSERT_EQ(sent.DecDisTourList.size(), 2u);
    const char* expected[] = {"cam-2", "cam-unknown"};
    const StrategyItem* window = Item(kWindow);
    ASSERT_EQ(window->Children.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        const KvDOMAIN::DecDisTour& tour = sent.DecDisTourList[i];
        EXPECT_STREQ(tour.CameraId, expected[i]);
        // The group index follows the two tours already there: 3 for cam-2 and 4 for cam-unknown.
        // The dropped camera leaves no gap.
        EXPECT_EQ(tour.GroupIndex, 3 + i);
        EXPECT_EQ(tour.IntervalTime, 15);
        EXPECT_STREQ(tour.DecDisStrategyID, "win-day");
        EXPECT_EQ(std::string(tour.DecDisTourID).substr(0, 4), "0010");
        const StrategyItem* item = window->Children[2 + i].get();
        // The new item's id has the same tour-and-camera form as the loaded ones, which deleting
        // it later depends on.
        EXPECT_EQ(item->Id, std::string(tour.DecDisTourID) + "," + expected[i]);
        EXPECT_EQ(item->Kind, panox::kCameraItem);
    }
    EXPECT_EQ(window->Children[2]->Label, "西门入口");
    EXPECT_EQ(window->Children[3]->Label, "");
    EXPECT_EQ(tree_->Model().Cameras().Count("cam-unknown"), 1u);
    EXPECT_EQ(store_.Find("day")->DecOutStrategyList[0].DecOutTourList[0]
                  .DecDisStrategyList[0].DecDisTourList.size(), 4u);
    // Every camera offline: the request still goes, empty.
    ThenChooseCameras({"cam-off"});
    ASSERT_TRUE(Choose(kWindow, panox::kCmdAddCamera));
    ASSERT_EQ(business_.CallCount("AddSpecDecDisTourList"), 2);
    EXPECT_TRUE(business_.LastCall("AddSpecDecDisTourList")
                    .Arg<KvDOMAIN::SpecDecDisTourList>(0).DecDisTourList.empty());
    // A screen made here gives its cameras its own interval.
    ThenAddScreen("新屏", 0, "45");
    ASSERT_TRUE(Choose(kOutput, panox::kCmdAddScreen));
    // A new screen is appended after the loaded one, so it is the output's last child. Its ids are
    // made at run time and have to be read from the tree.
    const StrategyItem* screen = Item(kOutput)->Children.back().get();
    ThenChooseCameras({"cam-1"});
    ASSERT_TRUE(Choose({"wall-1", "day", "out-day", screen->Id, screen->Children[0]->Id},
                       panox::kCmdAddCamera));
    const auto last =
        business_.LastCall("AddSpecDecDisTourList").Arg<KvDOMAIN::SpecDecDisTourList>(0);
    ASSERT_EQ(last.DecDisTourList.size(), 1u);
    // The 45 typed for the new screen replaces the 15 of the loaded one. The new window is empty,
    // so its group index starts at 1.
    EXPECT_EQ(last.DecDisTourList[0].IntervalTime, 45);
    EXPECT_EQ(last.DecDisTourList[0].GroupIndex, 1);
}

// A camera dropped on a cell of a screen made here turns at that screen's camera interval.
TEST_F(StrategyCommandsTest, ACameraDroppedOnANewScreenTakesItsCameraInterval) {
    MakeAndLoad();
    ThenAddScreen("新屏", 0, "45");
    ASSERT_TRUE(Choose(kOutput, panox::kCmdAddScreen));
    const StrategyItem* screen = Item(kOutput)->Children.back().get();
    // The record names its target by ids from the wall down, in the order of a path, and travels
    // as a pointer in LPARAM. SendMessage returns after the handler has run, so the request can be
    // counted right away.
    auto* record = new WallCellRecord{"wall-1", "day", "out-day", screen->Id,
                                      screen->Children[0]->Id, "", "cam-1"};
    EXPECT_EQ(tree_->SendMessage(panox::WM_WALL_CAMERA_DROP, 0, reinterpret_cast<LPARAM>(record)),
              0);
    ASSERT_EQ(business_.CallCount("AddSpecDecDisTourList"), 1);
    const auto sent =
        business_.LastCall("AddSpecDecDisTourList").Arg<KvDOMAIN::SpecDecDisTourList>(0);
    ASSERT_EQ(sent.DecDisTourList.size(), 1u);
    EXPECT_EQ(sent.DecDisTourList[0].IntervalTime, 45);
}

// Refused, the window keeps the state the platform has.
TEST_F(StrategyCommandsTest, AutoDecodeSwitchesByTheWindowsStateAndKeepsItWhenRefused) {
    // The command flips just the automatic part of the state: idle swaps with auto idle, running
    // with auto running, so decoding itself neither starts nor stops. on is the value sent, true
    // when the window was not automatic before. In the last two rows the platform refuses and
    // after equals state.
    struct Case {
        int state;
        long result;
        bool on;
        int after;
        int image;
    } cases[] = {
        {panox::kIdle, 0, true, panox::kAutoIdle, 28},
        {panox::kAutoRunning, 0, false, panox::kRunning, 20},
        {panox::kRunning, 0, true, panox::kAutoRunning, 30},
        {panox::kAutoIdle, 0, false, panox::kIdle, 18},
        {panox::kIdle, -1, true, panox::kIdle, 18},
        {panox::kAutoRunning, -1, false, panox::kAutoRunning, 30},
    };
    MakeAndLoad();
    // Each row sets its starting state by hand, so it does not depend on what the row before left
    // behind.
    for (const Case& c : cases) {
        StrategyItem* window = Item(kWindow);
        window->SetState(c.state, c.image);  // as the notices left it
        tree_->Tree().SetItemImage(window->Handle, c.image, c.image + 1);
        business_.SetResult("SetSpecDecDisStrategyAutoDec", c.result);
        business_.ClearCalls();
        boxes_.clear();
        ASSERT_TRUE(Choose(kWindow, panox::kCmdAutoDecode)) << c.state;
        ASSERT_EQ(business_.CallCount("SetSpecDecDisStrategyAutoDec"), 1);
        const FakeCall call = business_.LastCall("SetSpecDecDisStrategyAutoDec");
        const auto& ids = call.Arg<KvDOMAIN::SpecDecDisStrategyID>(0);
        // Joining the four ids checks strategy, output, screen and window in one comparison; a
        // missing or swapped id changes the text.
        EXPECT_EQ(ids.DecStrategyID + ids.DecOutStrategyID + ids.DecOutTourId + ids.DecDisStrategyID,
                  "dayout-dayscreen-daywin-day");
        EXPECT_EQ(call.Arg<bool>(1), c.on) << c.state;
        EXPECT_EQ(window->State, c.after) << c.state;
        int image = -1, selected = -1;
        tree_->Tree().GetItemImage(window->Handle, image, selected);
        EXPECT_EQ(image, c.image) << c.state;
        // The image for a selected item is the next one in the list, for example 29 beside 28.
        EXPECT_EQ(selected, c.image + 1) << c.state;
        // One text serves both directions: a refused switching off shows it too.
        const std::vector<Box> refused{{2, "提示", "添加自动解码失败！"}};
        EXPECT_EQ(boxes_, c.result == 0 ? std::vector<Box>{} : refused) << c.state;
    }
}

TEST_F(StrategyCommandsTest, StartStopAndDeleteKeepOneRunningStrategyAWallAndOneSubscription) {
    MakeAndLoad();
    ASSERT_TRUE(Choose(kDay, panox::kCmdStartStrategy));
    // The order matters as much as the calls: the service is checked first, and the subscription
    // is made after the start request, when there is something running to hear about.
    EXPECT_EQ(business_.Calls(), (std::vector<std::string>{"GetDecOnWallSvrImplStatus",
                                                           "StartDecStrategy", "Subscribe"}));
    EXPECT_EQ(Running(), Item(kDay));
    EXPECT_EQ(Item(kDay)->State, panox::kRunning);
    EXPECT_EQ(store_.Find("day")->IsEnable, 1);
    // A second strategy on the wall may not start; the menu greys the first one's entry.
    business_.ClearCalls();
    // Choose tells whether the menu entry could be run, not whether the command succeeded: it is
    // true here though the start is turned down with a box, and false below for the greyed entry
    // of the strategy that already runs.
    ASSERT_TRUE(Choose(kNight, panox::kCmdStartStrategy));
    EXPECT_EQ(boxes_, (std::vector<Box>{{2, "提示", "已启动一个解码方案了！"}}));
    EXPECT_EQ(business_.CallCount("StartDecStrategy"), 0);
    EXPECT_FALSE(Choose(kDay, panox::kCmdStartStrategy));
    // The other wall's strategy runs too: stopping this one keeps the subscription.
    ASSERT_TRUE(Choose({"wall-2", "other"}, panox::kCmdStartStrategy));
    // Drops the calls of both starts, so the zero below speaks about the stop alone.
    business_.ClearCalls();
    boxes_.clear();
    ASSERT_TRUE(Choose(kDay, panox::kCmdStopStrategy));
    // One subscription serves all walls. It has to outlast this stop, or the strategy still
    // running on wall-2 would get no more notices.
    EXPECT_EQ(business_.CallCount("Subscribe"), 0);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_EQ(Item(kDay)->State, panox::kIdle);
    EXPECT_EQ(store_.Find("day")->IsEnable, 0);
    // Stopping the last running one unsubscribes, once.
    ASSERT_TRUE(Choose({"wall-2", "other"}, panox::kCmdStopStrategy));
    ASSERT_EQ(business_.CallCount("Subscribe"), 1);
    // The second argument of Subscribe tells the direction: false ends the subscription.
    EXPECT_EQ(business_.LastCall("Subscribe").Arg<bool>(1), false);
    EXPECT_FALSE(tree_->IsSubscribed());
    // Deleting the last running one stops it first, unsubscribes once, then deletes.
    ASSERT_TRUE(Choose({"wall-2", "other"}, panox::kCmdStartStrategy));
    business_.ClearCalls();
    ASSERT_TRUE(Choose({"wall-2", "other"}, panox::kCmdDeleteStrategy));
    EXPECT_EQ(boxes_, (std::vector<Box>{{1, "", "你确定要删除选择的解码方案吗?"}}));
    // A running strategy is stopped before it is deleted. The stop leaves nothing running, which
    // is why the unsubscribing comes between the two requests and not after the delete.
    EXPECT_EQ(business_.Calls(),
              (std::vector<std::string>{"GetDecOnWallSvrImplStatus", "StopDecStrategy",
                                        "Subscribe", "DelDecStrategy"}));
    EXPECT_EQ(business_.LastCall("Subscribe").Arg<bool>(1), false);
    EXPECT_FALSE(tree_->IsSubscribed());
    EXPECT_EQ(Item({"wall-2", "other"}), nullptr);
    EXPECT_EQ(store_.Find("other"), nullptr);
    // An idle one sends only the delete; its cameras leave the camera map.
    business_.ClearCalls();
    ASSERT_TRUE(Choose(kNight, panox::kCmdDeleteStrategy));
    // With nothing running there is neither a stop nor a change of subscription, just the service
    // check and the delete.
    EXPECT_EQ(business_.Calls(),
              (std::vector<std::string>{"GetDecOnWallSvrImplStatus", "DelDecStrategy"}));
    EXPECT_EQ(Ids(business_.LastCall("DelDecStrategy")), "night");
    // Of the 6 camera entries, deleting other took 2 and night 2 more; those of day are left.
    EXPECT_EQ(tree_->Model().Cameras().Size(), 2u);
    EXPECT_EQ(Item(kNight), nullptr);
}

// What the platform refuses is shown and the tree, the list, the running map and the
// subscription stay as they were.
TEST_F(StrategyCommandsTest, ARefusedDeleteStartOrStopLeavesTheTreeAsItWas) {
    // Deleting a running strategy sends two requests that can each be refused. The third row fails
    // at the stop; the fourth needs an idle strategy, so that the delete request is the one
    // refused.
    struct Case {
        const char* operation;
        std::vector<std::string> path;
        UINT command;
        bool runningBefore;
        const char* text;
    } cases[] = {
        {"StartDecStrategy", kDay, panox::kCmdStartStrategy, false, "启动解码方案失败！"},
        {"StopDecStrategy", kDay, panox::kCmdStopStrategy, true, "停止解码方案失败！"},
        {"StopDecStrategy", kDay, panox::kCmdDeleteStrategy, true, "停止解码方案失败！"},
        {"DelDecStrategy", kDay, panox::kCmdDeleteStrategy, false, "删除解码方案失败！"},
        {"DelDecOutTour", kScreen, panox::kCmdDeleteScreen, false, "删除解码屏失败！"},
        {"DelDecDisTourList", kCamera, panox::kCmdDeleteCamera, false, "删除摄像机失败！"},
    };
    MakeAndLoad();
    for (const Case& c : cases) {
        // Brings day to the state the row asks for. This has to come before the refusal is set,
        // since the start or stop used here could be the very operation that is about to fail.
        if (c.runningBefore != (Running() != nullptr)) {
            ASSERT_TRUE(Choose(kDay, c.runningBefore ? panox::kCmdStartStrategy
                                                     : panox::kCmdStopStrategy));
        }
        // Noted after the preparation above, so the comparison covers the refused command alone.
        const UINT items = tree_->Tree().GetCount();
        const bool subscribed = tree_->IsSubscribed();
        business_.SetResult(c.operation, -1);
        business_.ClearCalls();
        boxes_.clear();
        ASSERT_TRUE(Choose(c.path, c.command)) << c.text;
        // The last box is compared because the delete commands show their question first; a
        // refused start or stop has just this one.
        EXPECT_EQ(boxes_.back(), (Box{2, "提示", c.text}));
        EXPECT_EQ(business_.CallCount(c.operation), 1) << c.text;
        // A refused stop must not end the subscription, nor a refused start begin one.
        EXPECT_EQ(business_.CallCount("Subscribe"), 0) << c.text;
        EXPECT_EQ(tree_->Tree().GetCount(), items) << c.text;
        EXPECT_EQ(Running() != nullptr, c.runningBefore) << c.text;
        EXPECT_EQ(Item(kDay)->State, c.runningBefore ? panox::kRunning : panox::kIdle);
        EXPECT_EQ(store_.Find("day")->IsEnable, c.runningBefore ? 1 : 0) << c.text;
        EXPECT_EQ(tree_->IsSubscribed(), subscribed) << c.text;
        // All 3 x 2 camera entries are still there: nothing may leave the map before the platform
        // has agreed.
        EXPECT_EQ(tree_->Model().Cameras().Size(), 6u) << c.text;
        EXPECT_EQ(store_.Find("day")->DecOutStrategyList[0].DecOutTourList.size(), 1u);
        // Without this the next row's preparation could be refused too.
        business_.SetResult(c.operation, 0);
    }
}

// A refused addition is told; what it made stays in the tree and the strategy list.
TEST_F(StrategyCommandsTest, ARefusedAdditionIsToldAndWhatItMadeStays) {
    // newItems counts what the tree gains: a strategy adds 1, as the double has no outputs to put
    // under it; a screen adds 5, itself and its four windows; a camera adds 1. Unlike a missing
    // id, a refused request takes nothing back.
    struct Case {
        const char* operation;
        std::vector<std::string> path;
        UINT command;
        const char* text;
        int newItems;
    } cases[] = {
        {"AddDecStrategy", kWall, panox::kCmdAddStrategy, "添加解码策略失败！", 1},
        {"AddSpecDecOutTour", kOutput, panox::kCmdAddScreen, "添加输出轮巡失败！", 5},
        {"AddSpecDecDisTourList", kWindow, panox::kCmdAddCamera, "添加显示轮巡失败！", 1},
    };
    MakeAndLoad();
    for (const Case& c : cases) {
        const UINT items = tree_->Tree().GetCount();
        business_.SetResult(c.operation, -1);
        boxes_.clear();
        if (c.command == panox::kCmdAddStrategy) ThenNameStrategy("新方案");
        if (c.command == panox::kCmdAddScreen) ThenAddScreen("屏", 1);
        if (c.command == panox::kCmdAddCamera) ThenChooseCameras({"cam-1"});
        ASSERT_TRUE(Choose(c.path, c.command)) << c.text;
        EXPECT_EQ(boxes_, (std::vector<Box>{{2, "提示", c.text}}));
        // Rows build on each other because nothing is undone, so the count is compared with the
        // one taken at the start of the row.
        EXPECT_EQ(tree_->Tree().GetCount(), items + c.newItems) << c.text;
        business_.SetResult(c.operation, 0);
    }
    // The sums after all three rows: 3 + 1 strategies, 1 + 1 screens under the output, and 2 + 1
    // tours in the loaded window.
    EXPECT_EQ(store_.Size(), 4u);
    const auto& output = store_.Find("day")->DecOutStrategyList[0];
    ASSERT_EQ(output.DecOutTourList.size(), 2u);
    EXPECT_EQ(output.DecOutTourList[1].DecDisStrategyList.size(), 4u);
    EXPECT_EQ(output.DecOutTourList[0].DecDisStrategyList[0].DecDisTourList.size(), 3u);
}

TEST_F(StrategyCommandsTest, DeletingAScreenOrACameraAsksFirstAndRemovesItEverywhere) {
    MakeAndLoad();
    // Holds for one question: the first delete is answered with no and sends nothing, and the same
    // command then goes through.
    RefuseNextQuestion();
    ASSERT_TRUE(Choose(kCamera, panox::kCmdDeleteCamera));
    EXPECT_EQ(boxes_, (std::vector<Box>{{1, "", "你确定要删除选择的摄像机吗?"}}));
    EXPECT_EQ(business_.CallCount("DelDecDisTourList"), 0);
    ASSERT_TRUE(Choose(kCamera, panox::kCmdDeleteCamera));
    const auto ids =
        business_.LastCall("DelDecDisTourList").Arg<KvDOMAIN::SpecDecDisTourIDList>(0);
    EXPECT_EQ(ids.DecStrategyID + ids.DecOutStrategyID + ids.DecOutTourId + ids.DecDisStrategyID,
              "dayout-dayscreen-daywin-day");
    // The item's id is tour-cam-1-day,cam-1; the request carries just the tour id before the
    // comma.
    EXPECT_EQ(ids.DecDisTourIDs, (std::vector<std::string>{"tour-cam-1-day"}));
    EXPECT_EQ(Item(kCamera), nullptr);
    EXPECT_EQ(Item(kWindow)->Children.size(), 1u);
    EXPECT_EQ(Item(kWindow)->State, panox::kIdle);
    // This reference points into the stored strategy and must not be used after the screen is
    // deleted below, because that empties the list it lives in.
    const auto& window = store_.Find("day")->DecOutStrategyList[0].DecOutTourList[0]
                             .DecDisStrategyList[0];
    ASSERT_EQ(window.DecDisTourList.size(), 1u);
    EXPECT_STREQ(window.DecDisTourList[0].CameraId, "cam-2");
    // The last screen of a running output: the output shows idle once it is gone.
    Item(kOutput)->SetState(panox::kRunning, 10);
    boxes_.clear();
    ASSERT_TRUE(Choose(kScreen, panox::kCmdDeleteScreen));
    EXPECT_EQ(boxes_, (std::vector<Box>{{1, "", "你确定要删除选择的屏吗?"}}));
    // Three ids are enough for a screen, strategy, output and screen; its window and the camera
    // left in it go along without a request of their own.
    const auto tour = business_.LastCall("DelDecOutTour").Arg<KvDOMAIN::SpecDecOutTourID>(0);
    EXPECT_EQ(tour.DecStrategyID + tour.DecOutStrategyID + tour.DecOutTourId,
              "dayout-dayscreen-day");
    EXPECT_EQ(Item(kScreen), nullptr);
    EXPECT_TRUE(store_.Find("day")->DecOutStrategyList[0].DecOutTourList.empty());
    EXPECT_EQ(Item(kOutput)->State, panox::kIdle);
    int image = -1, selected = -1;
    tree_->Tree().GetItemImage(Item(kOutput)->Handle, image, selected);
    // 8 is the output's idle image; it was set running with 10 above. State and image are kept
    // separately, so both are checked.
    EXPECT_EQ(image, 8);
    EXPECT_EQ(tree_->Model().Cameras().Count("cam-2"), 2u);  // night's and other's
}

// The decode service down: the tip, and nothing sent; the add commands ask first.
TEST_F(StrategyCommandsTest, WithTheDecodeServiceDownNothingIsSent) {
    MakeAndLoad();
    // Taken down after loading, so the tree is complete and the commands have items to act on.
    business_.DecOnWallServiceUp = false;
    // The only answer queued, for the one add command tried here; the commands in the loop must
    // give up before they ask anything.
    ThenNameStrategy("新方案");
    ASSERT_TRUE(Choose(kWall, panox::kCmdAddStrategy));
    for (const auto& [path, command] :
         std::vector<std::pair<std::vector<std::string>, UINT>>{
             {kDay, panox::kCmdStartStrategy}, {kDay, panox::kCmdDeleteStrategy},
             {kScreen, panox::kCmdDeleteScreen}, {kCamera, panox::kCmdDeleteCamera},
             {kWindow, panox::kCmdAutoDecode}})
        ASSERT_TRUE(Choose(path, command)) << command;
    // Reading is allowed: the service check itself and the look-up of cameras. A request that
    // changes something would fail here.
    for (const std::string& call : business_.Calls())
        EXPECT_TRUE(call == "GetDecOnWallSvrImplStatus" || call == "GetCamera") << call;
    // The tip is not one of the recorded boxes, so an empty list also shows that no delete
    // question was asked.
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(store_.Size(), 3u);
}

// No menu offers the upload; a command from elsewhere runs it. It neither starts nor stops.
TEST_F(StrategyCommandsTest, AnUploadShowsHowItWentAndKeepsTheStrategysState) {
    MakeAndLoad();
    ASSERT_TRUE(Choose(kDay, panox::kCmdStartStrategy));
    // Both results are tried on the same running strategy, so the second pass also shows that the
    // first left it alone.
    for (long result : {0L, -1L}) {
        business_.SetResult("UploadDecStrategy", result);
        std::string message;
        // message is captured by reference, which works because the dialog opens and closes inside
        // the SendMessage below.
        Then([&](CDialog& d) -> INT_PTR {
            message = dynamic_cast<CDlgDecStrategyAddSuccess&>(d).MessageLabel().GetText();
            return IDOK;
        });
        // The command carries no path. It acts on day, the strategy Choose worked on last, as the
        // uploaded id confirms.
        tree_->SendMessage(WM_COMMAND, panox::kCmdUploadStrategy, 0);
        EXPECT_EQ(message, result == 0 ? "上传方案成功。" : "上传方案失败。");
        EXPECT_STREQ(business_.LastCall("UploadDecStrategy")
                         .Arg<KvDOMAIN::DecStrategy>(0).DecStrategyID, "day");
        EXPECT_EQ(Item(kDay)->State, panox::kRunning);
    }
}

TEST_F(StrategyCommandsTest, TheTourInfoCommandsShowTheStoredIntervals) {
    MakeAndLoad();
    std::vector<std::string> shown;
    // One answer is queued for each of the two dialogs, and both add to shown, so the order of the
    // texts is the order of the commands.
    for (int i = 0; i < 2; ++i)
        Then([&](CDialog& d) -> INT_PTR {
            shown.push_back(dynamic_cast<CDlgTourInfo&>(d).ValueField().GetText());
            return IDCANCEL;
        });
    ASSERT_TRUE(Choose(kScreen, panox::kCmdScreenTour));
    ASSERT_TRUE(Choose(kCamera, panox::kCmdCameraTour));
    // The values set up in Strategy: 120 for the screen and 40 for the camera's tour.
    EXPECT_EQ(shown, (std::vector<std::string>{"120", "40"}));
    // Showing an interval changes nothing on the platform, so these commands do not check the
    // decode service first.
    EXPECT_TRUE(business_.CallsOf("GetDecOnWallSvrImplStatus").empty());
}

}  // namespace strategy_commands_test
