// The strategy tree's model as the loaders build it and as the platform's run-state notices
// mark it, and the task that carries those notices.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "plugins/Panox/Strategy/DecStrategySyncTask.h"
#include "plugins/Panox/Strategy/ResourceAnswer.h"
#include "plugins/Panox/Strategy/StrategySync.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"

namespace strategy_tree_test {

using panox::StrategyItem;

// The id doubles as the name, so the label a test expects is the id itself. Each pair is a display
// tour's id and its camera's id.
KvDOMAIN::DecDisStrategy Window(const std::string& id, bool autoDecode,
                                std::vector<std::pair<std::string, std::string>> tours) {
    KvDOMAIN::DecDisStrategy w;
    CopyText(w.DecDisStrategyID, id);
    CopyText(w.Name, id);
    w.AutoDecEnable = autoDecode;
    for (const auto& t : tours) {
        KvDOMAIN::DecDisTour tour;
        CopyText(tour.DecDisTourID, t.first);
        CopyText(tour.CameraId, t.second);
        w.DecDisTourList.push_back(tour);
    }
    return w;
}

KvDOMAIN::DecOutTour Screen(const std::string& id, std::vector<KvDOMAIN::DecDisStrategy> windows) {
    KvDOMAIN::DecOutTour s;
    CopyText(s.DecOutTourId, id);
    CopyText(s.Name, id);
    s.DecDisStrategyList = std::move(windows);
    return s;
}

// 白班策略 on the wall: one output with two screens; the first screen's window shows two
// cameras (a 36-character display-tour id, as the platform makes them), the second has an
// auto-decoding window.
KvDOMAIN::DecStrategy DayStrategy(int isEnable) {
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, "strategy-day");
    CopyText(s.Name, "白班策略");
    s.MonitorWallID = "wall-1";
    s.IsEnable = isEnable;
    KvDOMAIN::DecOutStrategy o;
    CopyText(o.DecOutStrategyID, "out-1");
    CopyText(o.Name, "左屏");
    o.DecOutTourList = {
        Screen("screen-a", {Window("win-a1", false,
                                   {{"0123456789abcdef0123456789abcdef0001", "cam-on"},
                                    {"tour-2", "cam-off"},
                                    {"tour-3", "cam-hidden"}})}),
        Screen("screen-b", {Window("win-b1", true, {}), Window("win-b2", false, {})})};
    s.DecOutStrategyList = {o};
    return s;
}

// Records the marks a notice puts on the wall, as text and in order, over one wall and three
// cameras: one online, one offline, one that hides while offline.
class StrategyTreeTest : public ::testing::Test, public panox::IWallMarks {
protected:
    // The model asks for a camera only when it builds an item, so cameras_ may be filled after the
    // model is constructed, but before the first strategy is built. An id not in the map gets a
    // default camera.
    StrategyTreeTest()
        : model_([this](const std::string& id) {
              KvDOMAIN::Camera c;
              const auto it = cameras_.find(id);
              if (it != cameras_.end()) c = it->second;
              return c;
          }) {
        KvDOMAIN::Camera on;
        on.Name = "东门入口";
        on.Status = 1;
        // Status is left at its default here and for the hidden camera, and the tests count on
        // that meaning offline.
        KvDOMAIN::Camera off;
        off.Name = "西门";
        KvDOMAIN::Camera hidden;
        hidden.BeofflineHide = true;
        cameras_ = {{"cam-on", on}, {"cam-off", off}, {"cam-hidden", hidden}};
        KvDOMAIN::MonitorWall wall;
        CopyText(wall.MonitorWallID, "wall-1");
        wall.MonitorWallName = "指挥中心大屏";
        model_.AddWall(wall);
    }
    void SetTourCellsActive(std::string w, std::string s, std::string o, std::string t) override {
        marks_.push_back("active " + w + " " + s + " " + o + " " + t);
    }
    void SetTourCellsIdle(std::string w, std::string s, std::string o, std::string t) override {
        marks_.push_back("idle " + w + " " + s + " " + o + " " + t);
    }
    void ShowDisplayCamera(std::string w, std::string s, std::string o, std::string t,
                           std::string win, std::string tour, std::string cam) override {
        marks_.push_back("camera " + w + " " + s + " " + o + " " + t + " " + win + " " + tour +
                         " " + cam);
    }
    void ResetAllScreens(std::string w) override { marks_.push_back("reset " + w); }
    // A notice addresses an item by its ids from the wall down. With window and tour left empty it
    // names the screen only.
    static KvDOMAIN::DecStrategySyncInfo Notice(const std::string& screen,
                                                const std::string& window = "",
                                                const std::string& tour = "") {
        KvDOMAIN::DecStrategySyncInfo n;
        CopyText(n.MonitorWallID, "wall-1");
        CopyText(n.DecStrategyID, "strategy-day");
        CopyText(n.DecOutStrategyID, "out-1");
        CopyText(n.DecOutTourId, screen);
        CopyText(n.DecDisStrategyID, window);
        CopyText(n.DecDisTourID, tour);
        return n;
    }
    // Walks down from wall-1, whose own id is not part of the path; an empty path gives the wall.
    // There is no null check, so every id on the way must exist. A camera item's id is its tour
    // and camera joined by a comma, such as "tour-2,cam-off".
    StrategyItem& Item(std::vector<std::string> path) {
        StrategyItem* item = model_.Wall("wall-1");
        for (const std::string& id : path) item = item->Child(id);
        return *item;
    }
    // Passes the fixture as the view, so that the marks land in marks_.
    void Apply(const KvDOMAIN::DecStrategySyncInfo& n, bool subscribed = true) {
        panox::ApplySyncNotice(model_, subscribed, n, this);
    }

    std::map<std::string, KvDOMAIN::Camera> cameras_;
    panox::StrategyTreeModel model_;
    std::vector<std::string> marks_;
};

// Kinds run from 9 for the wall to 14 for a camera, one per level. A fresh item has state 6, with
// two exceptions: the enabled strategy starts at 7 and the auto-decoding window at 8. The image
// follows kind and state, and for a camera also whether it is online: 22 for the online one, 24
// for the offline one. The selected image is the next number after it.
TEST_F(StrategyTreeTest, AStrategysItemsTheirKindsIdsStatesAndImages) {
    ASSERT_TRUE(model_.BuildStrategySubtree(DayStrategy(1)));
    struct Row {
        std::vector<std::string> path;
        int kind, state, image;
        const char* label;
    } rows[] = {
        {{}, 9, 6, 0, "指挥中心大屏"},
        {{"strategy-day"}, 10, 7, 6, "白班策略"},
        {{"strategy-day", "out-1"}, 11, 6, 8, "左屏"},
        {{"strategy-day", "out-1", "screen-a"}, 12, 6, 14, "screen-a"},
        {{"strategy-day", "out-1", "screen-a", "win-a1"}, 13, 6, 18, "win-a1"},
        {{"strategy-day", "out-1", "screen-a", "win-a1",
          "0123456789abcdef0123456789abcdef0001,cam-on"},
         14, 6, 22, "东门入口"},
        {{"strategy-day", "out-1", "screen-a", "win-a1", "tour-2,cam-off"}, 14, 6, 24, "西门"},
        {{"strategy-day", "out-1", "screen-b", "win-b1"}, 13, 8, 28, "win-b1"},
    };
    for (const Row& r : rows) {
        StrategyItem& item = Item(r.path);
        EXPECT_EQ(item.Kind, r.kind) << r.label;
        EXPECT_EQ(item.State, r.state) << r.label;
        EXPECT_EQ(item.Image, r.image) << r.label;
        EXPECT_EQ(item.SelectedImage, r.image + 1) << r.label;
        EXPECT_EQ(item.Label, r.label);
    }
    // An offline camera that hides while offline has no item.
    EXPECT_EQ(Item({"strategy-day", "out-1", "screen-a", "win-a1"}).Children.size(), 2u);
    EXPECT_EQ(model_.RunningStrategy("wall-1"), &Item({"strategy-day"}));
}

// The build answers false and leaves the tree as it was: no wall is created for the unknown id,
// and nothing is hung under wall-1 instead.
TEST_F(StrategyTreeTest, AStrategyBeforeItsWallIsKeptForLater) {
    KvDOMAIN::DecStrategy s = DayStrategy(0);
    s.MonitorWallID = "wall-later";
    EXPECT_FALSE(model_.BuildStrategySubtree(s));
    EXPECT_EQ(model_.Wall("wall-later"), nullptr);
    EXPECT_TRUE(model_.Wall("wall-1")->Children.empty());
}

// Screens of one output take turns: a notice for screen-b first puts screen-a back to idle, with
// its window and camera, and then marks the new one.
TEST_F(StrategyTreeTest, AScreenNoticeIdlesTheOldScreenFirst) {
    ASSERT_TRUE(model_.BuildStrategySubtree(DayStrategy(1)));
    Apply(Notice("screen-a", "win-a1", "tour-2"));
    ASSERT_EQ(Item({"strategy-day", "out-1", "screen-a"}).State, 7);
    // Drops the marks of the first notice, so that the list below holds the change of screen
    // alone.
    marks_.clear();
    Apply(Notice("screen-b"));
    EXPECT_EQ(marks_, (std::vector<std::string>{
                          "idle wall-1 strategy-day out-1 screen-a",
                          "active wall-1 strategy-day out-1 screen-b"}));
    // Down the old branch everything returns to its idle state, although the notice named none of
    // these items.
    StrategyItem& oldScreen = Item({"strategy-day", "out-1", "screen-a"});
    EXPECT_EQ(oldScreen.State, 6);
    EXPECT_EQ(oldScreen.Image, 14);
    EXPECT_EQ(Item({"strategy-day", "out-1", "screen-a", "win-a1"}).State, 6);
    EXPECT_EQ(Item({"strategy-day", "out-1", "screen-a", "win-a1", "tour-2,cam-off"}).State, 6);
    // An auto-decoding window goes 8 to 9, a plain one 6 to 7.
    StrategyItem& autoWindow = Item({"strategy-day", "out-1", "screen-b", "win-b1"});
    // The notice named no window, yet both windows of the screen now run: win-b1 goes from image
    // 28 to 30, win-b2 from 18 to 20. The output goes from 8 to 12 and the screen from 14 to 16.
    EXPECT_EQ(autoWindow.State, 9);
    EXPECT_EQ(autoWindow.Image, 30);
    EXPECT_EQ(Item({"strategy-day", "out-1", "screen-b", "win-b2"}).Image, 20);
    EXPECT_EQ(Item({"strategy-day", "out-1"}).Image, 12);
    EXPECT_EQ(Item({"strategy-day", "out-1", "screen-b"}).Image, 16);
}

// Within one window a single camera carries the running state, and the next notice moves it from
// tour-2 to the long tour.
TEST_F(StrategyTreeTest, ACameraNoticeMovesTheRunningMark) {
    ASSERT_TRUE(model_.BuildStrategySubtree(DayStrategy(1)));
    const std::string longTour = "0123456789abcdef0123456789abcdef0001";
    Apply(Notice("screen-a", "win-a1", "tour-2"));
    StrategyItem& off = Item({"strategy-day", "out-1", "screen-a", "win-a1", "tour-2,cam-off"});
    EXPECT_EQ(off.State, 7);
    // An offline camera keeps image 24 even while running, so only its state tells; an online one
    // changes from 22 to 26.
    EXPECT_EQ(off.Image, 24);
    Apply(Notice("screen-a", "win-a1", longTour));
    StrategyItem& on = Item({"strategy-day", "out-1", "screen-a", "win-a1", longTour + ",cam-on"});
    EXPECT_EQ(on.State, 7);
    EXPECT_EQ(on.Image, 26);
    // The reference taken before the second notice still holds, because a notice changes the items
    // in place and does not rebuild them.
    EXPECT_EQ(off.State, 6);
    EXPECT_EQ(off.Image, 24);  // offline, idle
    // The camera's mark is the last one, and it carries the 36-character tour id uncut.
    EXPECT_EQ(marks_.back(),
              "camera wall-1 strategy-day out-1 screen-a win-a1 " + longTour + " cam-on");
}

// Each notice fails for one reason only and is otherwise well addressed: no subscription, no
// screen, a strategy the wall does not have, and one that is not running. Neither the view nor the
// states may change.
TEST_F(StrategyTreeTest, NoticesThatDoNotApplyChangeNothing) {
    ASSERT_TRUE(model_.BuildStrategySubtree(DayStrategy(1)));
    Apply(Notice("screen-a"), false);  // not subscribed
    Apply(Notice(""));                 // no screen
    KvDOMAIN::DecStrategySyncInfo other = Notice("screen-a");
    CopyText(other.DecStrategyID, "strategy-night");
    Apply(other);
    EXPECT_TRUE(marks_.empty());
    EXPECT_EQ(Item({"strategy-day", "out-1"}).State, 6);
    // A strategy that does not run on its wall takes no notice either.
    model_.BuildStrategySubtree([] {
        KvDOMAIN::DecStrategy s = DayStrategy(0);
        CopyText(s.DecStrategyID, "strategy-idle");
        return s;
    }());
    KvDOMAIN::DecStrategySyncInfo idle = Notice("screen-a");
    CopyText(idle.DecStrategyID, "strategy-idle");
    Apply(idle);
    EXPECT_TRUE(marks_.empty());
}

// Waits for the task's thread to have handed over a number of notices.
class Received {
public:
    // Runs on the task's thread. Both lists grow under one lock, so once WaitFor sees n ids there
    // are n tours as well.
    void Add(const KvDOMAIN::DecStrategySyncInfo& n) {
        std::lock_guard<std::mutex> hold(lock_);
        ids_.emplace_back(n.DecOutTourId);
        tours_.emplace_back(n.DecDisTourID);
        arrived_.notify_all();
    }
    // The condition is tested before the first wait, so notices that came earlier count, and again
    // after each wake-up. There is no time limit: n must not exceed the number of notices put. The
    // answer is a copy made under the lock, so the caller may read it while more arrive.
    std::vector<std::string> WaitFor(size_t n) {
        std::unique_lock<std::mutex> hold(lock_);
        arrived_.wait(hold, [&] { return ids_.size() >= n; });
        return ids_;
    }
    // Does not wait; call it after WaitFor, which makes sure that something has arrived.
    std::vector<std::string> Tours() {
        std::lock_guard<std::mutex> hold(lock_);
        return tours_;
    }

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<std::string> ids_;    // guarded by lock_
    std::vector<std::string> tours_;  // guarded by lock_
};

// Every camera of a loaded strategy stands in the camera map, a hidden one without an item;
// a removed subtree takes its entries in the maps with it, so none names a freed item.
TEST_F(StrategyTreeTest, TheCameraMapFollowsTheItemsAndRemovalCleansTheMaps) {
    ASSERT_TRUE(model_.BuildStrategySubtree(DayStrategy(1)));
    panox::CameraItemMap& cameras = model_.Cameras();
    // Three entries against two camera items: cam-hidden is counted although it has no item, and
    // its entry's camera is null.
    ASSERT_EQ(cameras.Size(), 3u);
    StrategyItem& window = Item({"strategy-day", "out-1", "screen-a", "win-a1"});
    EXPECT_EQ(cameras.EntriesOf("cam-on")->front().camera, window.Children[0].get());
    EXPECT_EQ(cameras.EntriesOf("cam-on")->front().window, &window);
    EXPECT_EQ(cameras.EntriesOf("cam-off")->front().disTourId, "tour-2");
    EXPECT_EQ(cameras.EntriesOf("cam-hidden")->front().camera, nullptr);
    // Find takes the path with the wall's id in front, unlike Item, and PathOf gives the same path
    // back from the item.
    const std::vector<std::string> path{"wall-1", "strategy-day", "out-1", "screen-b"};
    StrategyItem* screenB = model_.Find(path);
    ASSERT_EQ(screenB, &Item({"strategy-day", "out-1", "screen-b"}));
    EXPECT_EQ(panox::StrategyTreeModel::PathOf(*screenB), path);
    // The intervals are keyed by the item's address, so an entry that outlived its item would be a
    // dangling key. One entry on each screen shows that a removal takes only its own.
    model_.ScreenIntervals()[screenB] = 30;
    model_.ScreenIntervals()[&Item({"strategy-day", "out-1", "screen-a"})] = 20;
    // screenB is freed here and must not be used afterwards; the check below looks the path up
    // anew.
    model_.RemoveItem(*screenB);
    EXPECT_EQ(model_.Find(path), nullptr);
    EXPECT_EQ(model_.ScreenIntervals().size(), 1u);
    // screen-b had no cameras, so the camera map keeps its three entries.
    EXPECT_EQ(cameras.Size(), 3u);
    // Removing the strategy clears what is left in both maps, and the wall no longer names a
    // running strategy, which would otherwise point at a freed item.
    model_.RemoveItem(Item({"strategy-day"}));
    EXPECT_EQ(cameras.Size(), 0u);
    EXPECT_TRUE(model_.ScreenIntervals().empty());
    EXPECT_EQ(model_.RunningStrategy("wall-1"), nullptr);
    EXPECT_TRUE(model_.Wall("wall-1")->Children.empty());
}

// The split is at the first comma, so a camera id may contain one but a tour id may not:
// "tour-a,cam,1" gives "tour-a" and "cam,1". Either half may be empty; the comma remains, as in
// ",cam-1".
TEST(CameraItemIdTest, AnIdSplitsBackIntoItsTourAndCamera) {
    const struct {
        const char* tour;
        const char* camera;
    } cases[] = {{"tour-a", "cam-1"}, {"", "cam-1"}, {"tour-a", ""}, {"tour-a", "cam,1"}};
    for (const auto& c : cases) {
        StrategyItem item;
        item.Id = panox::CameraItemId(c.tour, c.camera);
        EXPECT_EQ(item.TourId(), c.tour) << item.Id;
        EXPECT_EQ(item.CameraId(), c.camera) << item.Id;
    }
}

// One Put hands over the whole list; the task then calls back once per notice, in the list's
// order.
TEST(DecStrategySyncTaskTest, EveryNoticeOfAListArrivesWholeAndInOrder) {
    DECSTRATEGYSYNC::DecStrategySyncTask task;
    Received received;
    ASSERT_EQ(task.Start([&received](const KvDOMAIN::DecStrategySyncInfo& n) { received.Add(n); }),
              0);
    // Refused with -1 while the task runs; the callback given first stays in use, as the notices
    // below show.
    EXPECT_EQ(task.Start(nullptr), -1);
    std::vector<KvDOMAIN::DecStrategySyncInfo> list(3);
    const std::string longTour = "0123456789abcdef0123456789abcdef0001";
    for (int i = 0; i < 3; ++i) {
        CopyText(list[i].DecOutTourId, "screen-" + std::to_string(i));
        CopyText(list[i].DecDisTourID, longTour);
    }
    ASSERT_TRUE(task.Put(list));
    EXPECT_EQ(received.WaitFor(3), (std::vector<std::string>{"screen-0", "screen-1", "screen-2"}));
    EXPECT_EQ(received.Tours().front(), longTour);
    // Stopped before the end of the test because received is declared after the task and so is
    // destroyed before it, and the callback holds a reference to it.
    task.Stop();
    EXPECT_FALSE(task.IsRunning());
}

// Put answers false before the first start and after a stop. A stop is not final: a second Start
// answers 0 and notices arrive again.
TEST(DecStrategySyncTaskTest, AStoppedTaskRefusesAndStartsAgain) {
    DECSTRATEGYSYNC::DecStrategySyncTask task;
    std::vector<KvDOMAIN::DecStrategySyncInfo> one(1);
    CopyText(one[0].DecOutTourId, "screen-x");
    EXPECT_FALSE(task.Put(one));  // never started: the queue is closed
    Received received;
    ASSERT_EQ(task.Start([&received](const KvDOMAIN::DecStrategySyncInfo& n) { received.Add(n); }),
              0);
    task.Stop();
    EXPECT_FALSE(task.Put(one));
    ASSERT_EQ(task.Start([&received](const KvDOMAIN::DecStrategySyncInfo& n) { received.Add(n); }),
              0);
    ASSERT_TRUE(task.Put(one));
    EXPECT_EQ(received.WaitFor(1), std::vector<std::string>{"screen-x"});
    task.Stop();
}

}  // namespace strategy_tree_test

namespace strategy_tree_test {

// The kinds here are those of the queries, not the tree's item kinds: 13 asks for the walls, 10
// for the strategies, 9 for the output channels, while a tree item of kind 9 is a wall. Kind 11
// gets no tip even for a failure. Result -1002 has its own text for each of the three kinds, and
// other failures such as -5 get a general one.
TEST(ResourceAnswerTest, TipsByKindAndResult) {
    struct Case {
        int kind, result;
        bool show;
        const char* text;
        bool again;
    } cases[] = {
        {13, 0, false, "", false},
        {13, -1201, true, "platform words", false},
        {13, -1202, true, "platform words", true},
        {13, -1203, true, "platform words", true},
        {13, -1002, true, "获取电视墙资源数据丢失", false},
        {13, -5, true, "获取电视墙资源失败", false},
        {10, -211, true, "解码策略资源为空", false},
        {10, -1201, false, "", false},
        {10, -1002, true, "获取解码策略资源数据丢失", false},
        {10, -7, true, "获取解码策略资源失败", false},
        {9, -1203, false, "", false},
        {9, -1002, true, "获取解码输出通道源数据丢失", false},
        {9, -3, true, "获取解码输出通道资源失败", false},
        {11, -3, false, "", false},
    };
    for (const Case& c : cases) {
        const panox::ResourceAnswerTip tip =
            panox::TipForResourceAnswer(c.kind, c.result, "platform words");
        EXPECT_EQ(tip.show, c.show) << c.kind << "/" << c.result;
        // The text is compared only when a tip is shown; whether to query again is checked in
        // every case.
        if (c.show) {
            EXPECT_EQ(tip.text, c.text) << c.kind << "/" << c.result;
        }
        EXPECT_EQ(tip.queryAgain, c.again) << c.kind << "/" << c.result;
    }
}

}  // namespace strategy_tree_test
