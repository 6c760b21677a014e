// The custom-group and scene loaders filling real skinned trees through the group builder:
// root folders and labels with their counts, a camera standing in two groups, and hiding and
// showing a group tree's offline cameras.
#include <gtest/gtest.h>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"
#include "DeviceTree/Loaders/HideOffLineDeviceThread.h"
#include "DeviceTree/Loaders/SceneRsrcTreeGuarder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "DeviceTree/tests/LoaderTestSupport.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/tests/KitTestSupport.h"

namespace group_tree_builder_test {

using namespace loadertest;

// The panel's side of the hiding thread: the group tree's requests go to the builder.
struct PanelReceiver : IDeviceGroup {
    // Not owned. It stays null until SetUp points it at the builder, and both overrides
    // dereference it unchecked, so no request may run before that or after TearDown has reset the
    // builder.
    CGroupTreeBuilder* builder = nullptr;
    bool HideOfflineGroupCameras(GroupCameraIds& hidden) override {
        return builder->HideOfflineGroupCameras(hidden);
    }
    bool ShowHiddenGroupCameras(GroupCameraIds& hidden) override {
        return builder->ShowHiddenGroupCameras(hidden);
    }
};

// Every test starts from the same small world: SetUp fills the fake caches and wires loaders,
// builder and hider together, Load runs both loaders to the end, and Text reads a label back from
// the real tree. A test that needs other data changes business_ before it calls Load.
class GroupTreeBuilderTest : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        host_.CreatePopup(CRect(0, 0, 400, 400));
        for (CCustomTreeCtrl* tree : {&groupTree_, &sceneTree_})
            tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 400), &host_, 1);
        for (const auto& c :
             {Camera("on", "d", 1, false, "北门"), Camera("off", "d", 0, false, "南门")})
            business_.Cameras[c.DeviceID] = c;
        // An empty parent and "0" both mean a root group, so g1 and g3 stand at the top and g2
        // under g1. "off" is a member of both g2 and g3, and "uncached" has no entry in Cameras.
        business_.CustomGroups = {Group("g1", "", "重点"), Group("g2", "g1", "车站"),
                                  Group("g3", "0", "路口")};
        business_.GroupCameras = {Member("g2", "on"), Member("g2", "off"), Member("g3", "off"),
                                  Member("g3", "uncached")};
        business_.Scenes = {Scene("s1", "早班")};
        business_.SceneCameras = {SceneMember("s1", "on")};
        builder_ = std::make_unique<CGroupTreeBuilder>(groupTree_, sceneTree_, &business_);
        custom_.business = scenes_.business = &business_;
        custom_.receiver = scenes_.receiver = builder_.get();
        panel_.builder = builder_.get();
        hider_.receiver = &panel_;
    }
    void TearDown() override {
        // The workers stop before the builder goes: custom_ and scenes_ hold its raw pointer and
        // hider_ reaches it through panel_, so a late callback would land in a destroyed object.
        hider_.Stop();
        custom_.Stop();
        scenes_.Stop();
        builder_.reset();
        kittest::KitTest::TearDown();
    }
    void Load() {
        custom_.StartLoad();
        scenes_.StartLoad();
        ASSERT_TRUE(uitest::WaitFor([&] { return !custom_.IsBusy() && !scenes_.IsBusy(); }));
        Flush();
    }
    static void Flush() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // An empty camera asks for the group's own item. The flag picks the tree and the builder's
    // lookup together, because an item handle means something only in the tree it came from.
    std::string Text(bool scenes, const char* group, const char* camera = "") {
        CCustomTreeCtrl& tree = scenes ? sceneTree_ : groupTree_;
        return tree.GetItemText(builder_->ItemOf(scenes, group, camera));
    }

    uitest::RecordingWnd host_;
    CCustomTreeCtrl groupTree_, sceneTree_;
    FakeBusiness business_;
    std::unique_ptr<CGroupTreeBuilder> builder_;
    CCustomRsrcTreeGuarder custom_;
    CSceneRsrcTreeGuarder scenes_;
    PanelReceiver panel_;
    CHideOffLineDeviceThread hider_;
};

// The counts are online/total over memberships, not over distinct cameras. g2 holds on and off,
// 1/2, which g1 repeats for its subgroup; g3 adds off once more, 0/1; so the root shows 1/3
// although only two cameras exist.
TEST_F(GroupTreeBuilderTest, RootFoldersHoldTheGroupsWithTheirCounts) {
    Load();
    EXPECT_EQ(Text(false, "null"), "自定义组(1/3)");
    EXPECT_EQ(Text(false, "g1"), "重点(1/2)");
    EXPECT_EQ(Text(false, "g2"), "车站(1/2)");
    EXPECT_EQ(Text(false, "g3"), "路口(0/1)");  // its uncached camera is left out
    EXPECT_EQ(groupTree_.GetParentItem(builder_->ItemOf(false, "g2")),
              builder_->ItemOf(false, "g1"));
    EXPECT_EQ(Text(false, "g2", "on"), "北门");  // the camera cache's name
    EXPECT_EQ(Text(true, "null"), "场景收藏夹(1/1)");
    EXPECT_EQ(Text(true, "s1"), "早班(1/1)");
}

// One state change must reach both memberships: g2 goes from 1/2 to 2/2, g3 from 0/1 to 1/1, and
// the root gains two, from 1/3 to 3/3.
TEST_F(GroupTreeBuilderTest, ACameraInTwoGroupsChangesInBoth) {
    Load();
    builder_->SetCameraState("off", 1);
    Flush();
    EXPECT_EQ(Text(false, "g2"), "车站(2/2)");
    EXPECT_EQ(Text(false, "g3"), "路口(1/1)");
    EXPECT_EQ(Text(false, "null"), "自定义组(3/3)");
    int image = 0, selected = 0;
    groupTree_.GetItemImage(builder_->ItemOf(false, "g3", "off"), image, selected);
    EXPECT_EQ(image, 2);
}

TEST_F(GroupTreeBuilderTest, HiddenGroupCamerasComeBackAsTheCacheHasThem) {
    Load();
    hider_.RequestHideShow(HideRequest::kHideGroupCameras);
    ASSERT_TRUE(uitest::WaitFor([&] { return !hider_.IsBusy(); }));
    Flush();
    // The record is kept per group, so "off" is listed under both of its groups, while the online
    // camera is not in it.
    EXPECT_EQ(hider_.HiddenGroupCameras(), (GroupCameraIds{{"g2", {"off"}}, {"g3", {"off"}}}));
    EXPECT_EQ(builder_->ItemOf(false, "g3", "off"), 0);
    // Hiding takes a camera out of the total too, so 0/1 becomes 0/0.
    EXPECT_EQ(Text(false, "g3"), "路口(0/0)");  // the group itself stays
    // Only the cache changes here, with no SetCameraState call. The label 路口(1/1) after the show
    // therefore proves that the status is read anew and not remembered from the time of hiding.
    business_.Cameras["off"].Status = 1;
    hider_.RequestHideShow(HideRequest::kShowGroupCameras);
    ASSERT_TRUE(uitest::WaitFor([&] { return !hider_.IsBusy(); }));
    Flush();
    EXPECT_EQ(Text(false, "g3"), "路口(1/1)");
    EXPECT_EQ(Text(false, "null"), "自定义组(3/3)");
    EXPECT_TRUE(hider_.HiddenGroupCameras().empty());
}

// A camera that asks to be left out while offline has no item in its groups and scenes then;
// online it comes in as its group's last child, offline it goes again, and the counts follow.
TEST_F(GroupTreeBuilderTest, AHideWhenOfflineCameraLeavesItsGroupsWhileOffline) {
    business_.Cameras["shy"] = Camera("shy", "d", 0, true, "西门");
    business_.GroupCameras.push_back(Member("g3", "shy"));
    business_.SceneCameras.push_back(SceneMember("s1", "shy"));
    Load();
    EXPECT_EQ(builder_->ItemOf(false, "g3", "shy"), 0);
    EXPECT_EQ(builder_->ItemOf(true, "s1", "shy"), 0);
    // Unlike a camera taken out by the hider, shy still counts in the total while it has no item:
    // off and shy make 0/2.
    EXPECT_EQ(Text(false, "g3"), "路口(0/2)");

    builder_->SetCameraState("shy", CKvCameraNode::kOnline);
    Flush();
    const HTREEITEM item = builder_->ItemOf(false, "g3", "shy");
    ASSERT_NE(item, 0);
    EXPECT_EQ(groupTree_.GetItemText(item), "西门");
    EXPECT_EQ(groupTree_.GetParentItem(item), builder_->ItemOf(false, "g3"));
    EXPECT_EQ(groupTree_.GetNextSiblingItem(item), 0) << "the last child";
    int image = 0, selected = 0;
    groupTree_.GetItemImage(item, image, selected);
    EXPECT_EQ(image, 2);
    EXPECT_NE(builder_->ItemOf(true, "s1", "shy"), 0);
    EXPECT_EQ(Text(false, "g3"), "路口(1/2)");

    builder_->SetCameraState("shy", CKvCameraNode::kOffline);
    // The repeat finds no item left to remove and must not lower the counts a second time.
    builder_->SetCameraState("shy", CKvCameraNode::kOffline);  // once only
    Flush();
    EXPECT_EQ(builder_->ItemOf(false, "g3", "shy"), 0);
    EXPECT_EQ(builder_->ItemOf(true, "s1", "shy"), 0);
    EXPECT_EQ(Text(false, "g3"), "路口(0/2)");
    int left = 0;
    // The lookups above cover g3 and s1 by name; the visit checks that the builder keeps no item
    // of this camera at all.
    builder_->VisitCamera("shy", [&left](CKvCameraNode&, HTREEITEM) { ++left; });
    EXPECT_EQ(left, 0);
}

}  // namespace group_tree_builder_test
