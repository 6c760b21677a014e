// A camera dropped on a wall cell and a click on a cell, as the strategy tree takes them,
// against the business double: what is sent to the platform, what the tree and the strategy's
// record become, and what stays as it was when something is missing or refused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/LoaderClock.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DecSubScreenWnd.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"
#include "plugins/Panox/Wall/WallCellRecord.h"
#include "plugins/Panox/tests/support/StrategyTree.h"
#include "plugins/Panox/tests/support/TestSkin.h"
#include "plugins/Panox/tests/support/WallRecords.h"
#include "plugins/Panox/tests/support/WallView.h"

namespace camera_drop_test {

using panox::StrategyItem;

// Cameras start with status 1, online; SetUp overrides that for cam-3.
KvDOMAIN::Camera Camera(const char* id, const char* name) {
    KvDOMAIN::Camera camera;
    CopyText(camera.DeviceID, id);
    camera.Name = name;
    camera.Status = 1;
    return camera;
}

// One strategy on wall-1: one output, one screen of two windows; the first shows cam-1.
KvDOMAIN::DecStrategy Strategy() {
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, "day");
    CopyText(s.Name, "白班策略");
    s.MonitorWallID = "wall-1";
    s.MonitorWidth = 1920;
    s.MonitorHight = 1080;
    KvDOMAIN::DecOutTour screen;
    CopyText(screen.DecOutTourId, "screen-1");
    // Both windows have one stored tour: tour-a with cam-1 in win-1, tour-b with cam-3 in win-2.
    // The second window still looks empty in the tree, because its camera is hidden at first.
    for (int i = 1; i <= 2; ++i) {
        KvDOMAIN::DecDisStrategy window;
        CopyText(window.DecDisStrategyID, "win-" + std::to_string(i));
        CopyText(window.Name, i == 1 ? "窗口一" : "窗口二");
        KvDOMAIN::DecDisTour tour;
        CopyText(tour.DecDisTourID, i == 1 ? "tour-a" : "tour-b");
        CopyText(tour.CameraId, i == 1 ? "cam-1" : "cam-3");  // cam-3 shows only while online
        CopyText(tour.DecDisStrategyID, window.DecDisStrategyID);
        tour.GroupIndex = 1;
        window.DecDisTourList = {tour};
        screen.DecDisStrategyList.push_back(window);
    }
    KvDOMAIN::DecOutStrategy output;
    CopyText(output.DecOutStrategyID, "out-1");
    CopyText(output.DecOutChannID, "chan-1");
    CopyText(output.Name, "左屏");
    output.MonitorWidth = 1920;
    output.MonitorHight = 1080;
    // The lists take copies, so each level has to be complete before it is put into the one above
    // it.
    output.DecOutTourList = {screen};
    s.DecOutStrategyList = {output};
    return s;
}

// Runs a real strategy tree against the business double, with a clock moved by hand and message
// boxes collected as text. SetUp loads one wall with one strategy, and each test then sends the
// tree a record or fires an online notice. Results are read from four places: the calls the double
// recorded, the tree control, the model behind it and the strategy in the store. The wall view is
// built just by the test that needs it.
class CameraDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(panox_test::SwitchTestSkin(skin_, "Nocta"));
        // The clock has to be in place before the tree is made, since MakeTree waits for sleepers
        // on it.
        CDlgStrategyGroup::UseLoaderClock(&clock_);
        business_.Cameras["cam-1"] = Camera("cam-1", "东门入口");
        business_.Cameras["cam-2"] = Camera("cam-2", "西门");
        business_.Cameras["cam-3"] = Camera("cam-3", "北门");
        // Offline and hidden while offline: the camera begins with an entry in the camera map but
        // no item in the tree.
        business_.Cameras["cam-3"].Status = 0;
        business_.Cameras["cam-3"].BeofflineHide = true;
        business_.MonitorWalls = {panox_test::WallRecord("wall-1", 1920, 1080, 1, 1)};
        KvDOMAIN::DecOutChann channel;
        CopyText(channel.DecOutChannID, "chan-1");
        channel.MonitorWallID = "wall-1";
        channel.WallInnerIndex = 1;
        business_.DecOutChanns = {channel};
        business_.DecStrategies = {Strategy()};
        // With this false, OnCameraDrop would turn every drop away with -1.
        business_.DecOnWallServiceUp = true;
        // Dialogs are answered with IDOK at once, so a box cannot hold up a test. Message boxes
        // are also noted as type number, title and text in one string, which the tests compare
        // whole.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog))
                boxes_.push_back(std::to_string(box->GetMessageType()) + " " + box->GetTitle() +
                                 " " + box->GetMessageText());
            return IDOK;
        });
        // The tree loads from the double, so this comes after all the records are filled in.
        MakeTree();
    }
    void TearDown() override {
        // The handler captures this fixture and must not outlast it.
        kvui::test::SetModalHandler(nullptr);
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
        viewHost_.DestroyWindow();
        panox_test::DestroyStrategyTree(host_, tree_);
        // The skin is released last, after the windows that use it are gone.
        panox_test::ReleaseTestSkin(skin_);
    }
    void MakeTree() {
        ASSERT_NO_FATAL_FAILURE(panox_test::MakeStrategyTree(host_, tree_, &business_, &store_));
        tree_->ShowPanel();
        // The clock is moved once three sleepers are waiting on it, so that the advance finds them
        // all in place.
        clock_.WaitForSleepers(3);
        clock_.Advance(100);
        for (;;) {
            QCoreApplication::processEvents();
            // Queued events are handled before the store is looked at, and the clock moves another
            // 1000 for each round that finds it without the strategy. The loop ends when the one
            // strategy has arrived.
            if (store_.Size() == 1) break;
            clock_.WaitForSleepers(3);
            clock_.Advance(1000);
        }
        // Calls made while loading are forgotten, so the counts in a test cover its own actions.
        business_.ClearCalls();
    }
    // Looks the window up by ids from the wall down on each call and gives null when a level is
    // missing. Windows are numbered from 1, as in win-1.
    StrategyItem* Window(int n) {
        StrategyItem* item = tree_->Model().Wall("wall-1");
        for (const std::string id : {"day", "out-1", "screen-1"})
            item = item != nullptr ? item->Child(id) : nullptr;
        return item != nullptr ? item->Child("win-" + std::to_string(n)) : nullptr;
    }
    // Names a full path down to a window. The record belongs to the tree once it is sent, so tests
    // do not delete it. DecDisTourID stays empty because the drop fills it in.
    static WallCellRecord* Record(int window, const char* camera) {
        auto* r = new WallCellRecord;
        r->MonitorWallID = "wall-1";
        r->DecStrategyID = "day";
        r->DecOutStrategyID = "out-1";
        r->DecOutTourId = "screen-1";
        r->DecDisStrategyID = "win-" + std::to_string(window);
        r->CameraId = camera;
        return r;
    }
    LRESULT Drop(WallCellRecord* record) {
        // SendMessage returns after the tree has handled the drop, so results can be checked at
        // once. The record is freed by then and must not be read again.
        return tree_->SendMessage(panox::WM_WALL_CAMERA_DROP, 0, reinterpret_cast<LPARAM>(record));
    }
    std::vector<std::string> Labels(const StrategyItem& window) {
        std::vector<std::string> labels;
        CCustomTreeCtrl& tree = tree_->Tree();
        // Reads the control rather than the model, so a test sees the labels as they are shown, in
        // order.
        for (HTREEITEM i = tree.GetChildItem(window.Handle); i != 0; i = tree.GetNextSiblingItem(i))
            labels.push_back(tree.GetItemText(i));
        return labels;
    }
    // Gives a reference into the store, not a copy, so it has to be fetched again after a drop.
    // Window numbers start at 1 and list positions at 0.
    const std::vector<KvDOMAIN::DecDisTour>& StoredTours(int window) {
        return store_.Find("day")
            ->DecOutStrategyList[0]
            .DecOutTourList[0]
            .DecDisStrategyList[window - 1]
            .DecDisTourList;
    }
    const KvDOMAIN::SpecDecDisTourList& Sent(const char* operation) {
        // The call is kept in a member so that the reference returned stays valid after this
        // function ends, until the next Sent. Tests read the call's other arguments from the same
        // member.
        sent_ = business_.LastCall(operation);
        return sent_.Arg<KvDOMAIN::SpecDecDisTourList>(0);
    }

    // Members are destroyed in reverse order, so the double, the store and the clock outlive the
    // tree and the view that use them.
    FakeBusiness business_;
    StrategyStore store_;
    panox::ManualLoaderClock clock_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_, viewHost_;
    std::unique_ptr<CDlgStrategyGroup> tree_;
    std::unique_ptr<CDlgVideoWallMgr> view_;
    std::vector<std::string> boxes_;
    FakeCall sent_;
};

TEST_F(CameraDropTest, ADropOnAnIdleWindowAddsItsNewestTour) {
    // Nothing in the window is marked as running, so the drop finds no camera to replace and adds
    // one.
    StrategyItem* window = Window(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Drop(Record(1, "cam-2")), 0);
    ASSERT_EQ(business_.CallCount("AddSpecDecDisTourList"), 1);
    EXPECT_EQ(business_.CallCount("ReplaceDecDisTourList"), 0);
    const KvDOMAIN::SpecDecDisTourList& list = Sent("AddSpecDecDisTourList");
    EXPECT_STREQ(list.DecStrategyID, "day");
    EXPECT_STREQ(list.DecOutStrategyID, "out-1");
    EXPECT_STREQ(list.DecOutTourId, "screen-1");
    EXPECT_STREQ(list.DecDisStrategyID, "win-1");
    ASSERT_EQ(list.DecDisTourList.size(), 1u);
    const KvDOMAIN::DecDisTour& tour = list.DecDisTourList[0];
    EXPECT_STREQ(tour.CameraId, "cam-2");
    EXPECT_STREQ(tour.DecDisStrategyID, "win-1");
    // One tour was stored already, so the new one is number 2.
    EXPECT_EQ(tour.GroupIndex, 2);
    EXPECT_EQ(tour.IntervalTime, 15);
    EXPECT_NE(std::string(tour.DecDisTourID), "");
    EXPECT_EQ(Labels(*window), (std::vector<std::string>{"东门入口", "西门"}));
    EXPECT_EQ(StoredTours(1).size(), 2u);
    EXPECT_EQ(tree_->CameraItems().Count("cam-2"), 1u);
    EXPECT_EQ(tree_->Tree().GetSelectedItem(), window->Handle);
    // A camera item's id is its tour id and camera id joined by a comma; the new item is the last
    // child.
    EXPECT_EQ(window->Children.back()->Id, std::string(tour.DecDisTourID) + ",cam-2");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CameraDropTest, ADropOnARunningWindowReplacesTheCameraItDecodes) {
    StrategyItem* window = Window(1);
    // DecodingCamera asks for both states, so marking the window alone would lead to an add.
    window->State = panox::kRunning;
    window->Children[0]->State = panox::kRunning;  // cam-1 decodes now
    EXPECT_EQ(Drop(Record(1, "cam-2")), 0);
    EXPECT_EQ(business_.CallCount("AddSpecDecDisTourList"), 0);
    ASSERT_EQ(business_.CallCount("ReplaceDecDisTourList"), 1);
    const KvDOMAIN::SpecDecDisTourList& list = Sent("ReplaceDecDisTourList");
    EXPECT_EQ(sent_.Arg<bool>(1), false);
    // The request still names the old tour, although its item was deleted before the request was
    // sent.
    EXPECT_EQ(sent_.Arg<std::string>(2), "tour-a");
    ASSERT_EQ(list.DecDisTourList.size(), 1u);
    EXPECT_EQ(list.DecDisTourList[0].GroupIndex, 2) << "A's tour counts before it leaves";
    EXPECT_EQ(Labels(*window), std::vector<std::string>{"西门"});
    // One tour came in and one went out, so the stored count is back at 1.
    ASSERT_EQ(StoredTours(1).size(), 1u);
    EXPECT_STREQ(StoredTours(1)[0].CameraId, "cam-2");
}

TEST_F(CameraDropTest, AReplacedCameraLeavesTheTreeAndTheCameraMap) {
    StrategyItem* window = Window(1);
    window->State = panox::kRunning;
    window->Children[0]->State = panox::kRunning;
    panox::CameraItemMap& cameras = tree_->Model().Cameras();
    ASSERT_EQ(cameras.Count("cam-1"), 1u);
    EXPECT_EQ(Drop(Record(1, "cam-2")), 0);
    EXPECT_EQ(cameras.Count("cam-1"), 0u);
    ASSERT_EQ(cameras.Count("cam-2"), 1u);
    // The entry must point at the item that is left. That item is now child 0, because the old
    // camera in front of it was removed.
    const panox::CameraItemEntry& entry = cameras.EntriesOf("cam-2")->front();
    ASSERT_EQ(window->Children.size(), 1u);
    EXPECT_EQ(entry.camera, window->Children[0].get());
    EXPECT_EQ(entry.window, window);
    EXPECT_EQ(entry.camera->TourId(), entry.disTourId);
    // The control keeps the model item's address as item data, so this shows that control, model
    // and camera map all mean the same object.
    EXPECT_EQ(reinterpret_cast<StrategyItem*>(
                  tree_->Tree().GetItemData(tree_->Tree().GetChildItem(window->Handle))),
              entry.camera);
}

TEST_F(CameraDropTest, ARunningWindowWithoutADecodingCameraAdds) {
    // The window counts as running, but cam-1 in it is not marked, so there is nothing to replace.
    Window(1)->State = panox::kAutoRunning;
    EXPECT_EQ(Drop(Record(1, "cam-2")), 0);
    EXPECT_EQ(business_.CallCount("AddSpecDecDisTourList"), 1);
    EXPECT_EQ(business_.CallCount("ReplaceDecDisTourList"), 0);
}

TEST_F(CameraDropTest, NothingIsSentOrChangedWhenTheDropCannotGo) {
    struct Case {
        const char* what;
        std::function<WallCellRecord*()> record;
        LRESULT result;
    };
    // The cases stop at different checks in OnCameraDrop: the first two at those that give -1, the
    // last two at the window lookup, which gives 0. Each record is made just before it is dropped,
    // since the tree frees it.
    const Case cases[] = {
        {"no record", [] { return nullptr; }, -1},
        {"another wall",
         [] {
             WallCellRecord* r = Record(1, "cam-2");
             r->MonitorWallID = "wall-9";
             return r;
         },
         -1},
        {"a window the tree lacks",
         [] {
             WallCellRecord* r = Record(1, "cam-2");
             r->DecDisStrategyID = "win-9";
             return r;
         },
         0},
        {"a drop off a cell", [] {
             WallCellRecord* r = Record(1, "cam-2");
             r->DecOutTourId.clear();
             return r;
         },
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Drop(c.record()), c.result) << c.what;
    }
    // The tree holds the window but the strategy's record lost it: the tree stays as it was.
    store_.Find("day")->DecOutStrategyList[0].DecOutTourList[0].DecDisStrategyList.pop_back();
    // The window item is found this time, and it is the lookup in the stored strategy that ends
    // the drop.
    EXPECT_EQ(Drop(Record(2, "cam-2")), 0);
    EXPECT_TRUE(Labels(*Window(2)).empty()) << "its only camera hides while offline";
    EXPECT_EQ(tree_->CameraItems().Count("cam-2"), 0u);
    // No new id was asked for, which shows that all five drops ended before NewSpaceId.
    EXPECT_EQ(business_.CallCount("GetSpaceNum"), 0);
    EXPECT_EQ(business_.CallCount("AddSpecDecDisTourList"), 0);
    EXPECT_EQ(business_.CallCount("ReplaceDecDisTourList"), 0);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CameraDropTest, WithTheServiceDownNothingIsSent) {
    // The service goes down after the tree has loaded, so the drop is what meets it.
    business_.DecOnWallServiceUp = false;
    EXPECT_EQ(Drop(Record(1, "cam-2")), -1);
    EXPECT_EQ(business_.CallCount("GetSpaceNum"), 0);
    EXPECT_EQ(business_.CallCount("AddSpecDecDisTourList"), 0);
    EXPECT_EQ(Labels(*Window(1)).size(), 1u);
}

TEST_F(CameraDropTest, NoNewIdAndRefusedRequestsShowTheirBoxes) {
    // Without a new id the drop ends before the tree changes, so win-1 still shows cam-1 alone.
    business_.SetResultFor("GetSpaceNum", {10}, -1);
    EXPECT_EQ(Drop(Record(1, "cam-2")), -1);
    EXPECT_EQ(business_.CallCount("AddSpecDecDisTourList"), 0);
    EXPECT_EQ(Labels(*Window(1)).size(), 1u);
    business_.SetResultFor("GetSpaceNum", {10}, 0);
    // Ids can be had again, but the platform now refuses the add: a box appears, the result is 0
    // and the new item stays.
    business_.SetResult("AddSpecDecDisTourList", -1);
    EXPECT_EQ(Drop(Record(1, "cam-2")), 0);
    EXPECT_EQ(Labels(*Window(1)).size(), 2u) << "the tree keeps the camera the platform refused";
    Window(2)->State = panox::kRunning;
    business_.SetResult("ReplaceDecDisTourList", -1);
    EXPECT_EQ(Drop(Record(2, "cam-1")), 0);  // nothing decodes there: an add, refused again
    // In order: the failed id, the refused add on win-1 and the refused add on win-2.
    EXPECT_EQ(boxes_, (std::vector<std::string>{"3 警告 获取解码显示轮巡编号失败！",
                                                "2 提示 添加显示轮巡失败！",
                                                "2 提示 添加显示轮巡失败！"}));
    Window(1)->State = panox::kRunning;
    // Child 0 is still cam-1, as the earlier drop put cam-2 behind it. With it marked as running
    // the next drop is a replacement, whose refusal has a text of its own.
    Window(1)->Children[0]->State = panox::kRunning;
    EXPECT_EQ(Drop(Record(1, "cam-2")), 0);
    EXPECT_EQ(boxes_.back(), "2 提示 实时解码失败！");
}

TEST_F(CameraDropTest, ACellClickSelectsItsWindowOrItsOutput) {
    auto* click = Record(2, "");
    tree_->SendMessage(panox::WM_WALL_SELECTION, 0, reinterpret_cast<LPARAM>(click));
    EXPECT_EQ(tree_->Tree().GetSelectedItem(), Window(2)->Handle);
    auto* bare = Record(1, "");
    bare->DecOutTourId.clear();
    tree_->SendMessage(panox::WM_WALL_SELECTION, 0, reinterpret_cast<LPARAM>(bare));
    // Without a screen id the output is selected, two levels above the window: window, screen,
    // output.
    EXPECT_EQ(tree_->Tree().GetSelectedItem(), Window(1)->Parent->Parent->Handle);
}

TEST_F(CameraDropTest, OnlineNoticesChangeTheImagesOrBringAndTakeHiddenCameras) {
    StrategyItem* first = Window(1);
    StrategyItem* second = Window(2);
    ASSERT_TRUE(Labels(*second).empty());
    EXPECT_EQ(tree_->CameraItems().Count("cam-3"), 1u) << "kept while it has no item";
    int image = 0, selected = 0;
    // The effect of a notice is waited for rather than checked right after firing it.
    business_.FireEncoderOnline("cam-1", 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return first->Children[0]->Image == 24; }));
    tree_->Tree().GetItemImage(first->Children[0]->Handle, image, selected);
    // The control shows 24 normally and 25 while selected, so going offline changes both images.
    EXPECT_EQ(std::make_pair(image, selected), std::make_pair(24, 25));
    business_.FireEncoderOnline("cam-1", 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return first->Children[0]->Image == 22; }));

    // The hidden camera's entry has no item, so this notice makes one, using the tour id the entry
    // kept. That is how the id becomes tour-b,cam-3.
    business_.FireEncoderOnline("cam-3", 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return Labels(*second).size() == 1; }));
    EXPECT_EQ(Labels(*second), std::vector<std::string>{"北门"});
    EXPECT_EQ(second->Children[0]->Id, "tour-b,cam-3");
    business_.FireEncoderOnline("cam-3", 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return Labels(*second).empty(); }));
    EXPECT_TRUE(second->Children.empty());
    // Coming back a second time works only if taking the item away left the entry, with its window
    // and tour id, in the map.
    business_.FireEncoderOnline("cam-3", 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return Labels(*second).size() == 1; }));
    business_.FireEncoderOnline("cam-9", 1);  // a camera the cache lacks changes nothing
    // There is no change to wait for here, so queued events are run once and the labels are
    // compared with what they were.
    QCoreApplication::processEvents();
    EXPECT_EQ(Labels(*second).size(), 1u);
}

// The whole way up: the cell, its screen, the canvas and the view stamp their ids.
TEST_F(CameraDropTest, ACameraDroppedOnARealCellReachesTheTree) {
    // The rectangle is 628 x 328, the same size the view is given below.
    ASSERT_TRUE(viewHost_.CreatePopup(CRect(300, 0, 928, 328)));
    viewHost_.ShowWindow(SW_SHOW);
    ASSERT_NO_FATAL_FAILURE(
        panox_test::ShowWallView(view_, viewHost_, 628, 328, &business_, &store_));
    // The view passes drops on to this window, which makes the tree the end of the chain.
    view_->SetSelectionTarget(tree_->GetSafeHwnd());
    // The canvas has to show the strategy first, so that there is a screen with cells to drop on.
    view_->ShowStrategyOutput(*store_.Find("day"), "out-1", "screen-1", "win-1");
    CDecScreenWnd* screen = view_->Canvas()->Screen("out-1");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Cell(2), nullptr);
    // Just the camera is given here. Cells count from 1, so cell 2 stands for win-2, and finding
    // that id in the request shows that the windows on the way filled in the rest.
    screen->Cell(2)->DropCamera("cam-2");
    ASSERT_EQ(business_.CallCount("AddSpecDecDisTourList"), 1);
    EXPECT_STREQ(Sent("AddSpecDecDisTourList").DecDisStrategyID, "win-2");
    EXPECT_EQ(Labels(*Window(2)), std::vector<std::string>{"西门"});
}

}  // namespace camera_drop_test
