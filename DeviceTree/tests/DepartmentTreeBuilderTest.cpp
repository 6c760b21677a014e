// A department loader filling a real skinned tree through the builder: labels with their
// counts, what is left out, cameras going on and off line, and hiding and showing offline
// cameras, twice hidden and once shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "Business/Settings.h"
#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/HideOffLineDeviceThread.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "DeviceTree/tests/LoaderTestSupport.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/tests/KitTestSupport.h"

namespace department_tree_builder_test {

using loadertest::Camera;
using loadertest::Department;

class DepartmentTreeBuilderTest : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        parent_.CreatePopup(CRect(0, 0, 300, 400));
        tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 400), &parent_, 1);
        for (const auto& d :
             {Department("top", "", "总部"), Department("east", "top", "东区"),
              Department("west", "top", "西区"), Department("hidden-only", "top", "仓库")})
            business_.Departments[d.DeviceID] = d;
        for (const auto& c :
             {Camera("e1", "east", 1), Camera("e2", "east", 0), Camera("w1", "west", 0),
              Camera("h1", "hidden-only", 0, true), Camera("t1", "top", 1)})
            business_.Cameras[c.DeviceID] = c;
        builder_ = std::make_unique<CDepartmentTreeBuilder>(tree_, &business_);
        loader_.business = &business_;
        loader_.receiver = builder_.get();
        hider_.receiver = builder_.get();
    }
    void TearDown() override {
        hider_.Stop();
        loader_.Stop();
        builder_.reset();
        kittest::KitTest::TearDown();
    }
    void Load() {
        ASSERT_EQ(loader_.StartLoad(), 0);
        ASSERT_TRUE(uitest::WaitFor([&] { return builder_->IsLoaded(); }));
        Flush();
    }
    static void Flush() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    std::string Text(const char* id) { return tree_.GetItemText(builder_->ItemOf(id)); }
    bool Idle(CLoaderThread& thread) {
        const bool idle = uitest::WaitFor([&] { return !thread.IsBusy(); });
        Flush();
        return idle;
    }

    uitest::RecordingWnd parent_;
    CCustomTreeCtrl tree_;
    FakeBusiness business_;
    std::unique_ptr<CDepartmentTreeBuilder> builder_;
    CRsrcTreeGuarder loader_;
    CHideOffLineDeviceThread hider_;
};

TEST_F(DepartmentTreeBuilderTest, LabelsCountOnlineAndTotalAndLeaveHiddenOut) {
    Load();
    EXPECT_EQ(Text("top"), "总部(2/4)");
    EXPECT_EQ(Text("east"), "东区(1/2)");
    EXPECT_EQ(Text("west"), "西区(0/1)");
    // A group whose only camera hides when offline gets no item, nor does the camera.
    EXPECT_EQ(builder_->ItemOf("hidden-only"), 0);
    EXPECT_EQ(builder_->ItemOf("h1"), 0);
    // Child groups come first, by name; the root's own camera after them.
    const HTREEITEM top = tree_.GetRootItem();
    const HTREEITEM first = tree_.GetChildItem(top);
    EXPECT_EQ(first, builder_->ItemOf("east"));
    EXPECT_EQ(tree_.GetNextSiblingItem(tree_.GetNextSiblingItem(first)), builder_->ItemOf("t1"));
    int image = 0, selected = 0;
    tree_.GetItemImage(builder_->ItemOf("e2"), image, selected);
    EXPECT_EQ(image, kOfflineCameraImage);
}

TEST_F(DepartmentTreeBuilderTest, OnlineChangesMoveCountsAndIconsOnce) {
    Load();
    builder_->SetCameraState("w1", 1);
    builder_->SetCameraState("w1", 1);  // a repeat changes nothing
    Flush();
    EXPECT_EQ(Text("west"), "西区(1/1)");
    EXPECT_EQ(Text("top"), "总部(3/4)");
    int image = 0, selected = 0;
    tree_.GetItemImage(builder_->ItemOf("w1"), image, selected);
    EXPECT_EQ(image, kOnlineCameraImage);
    builder_->SetCameraState("e1", 0);
    Flush();
    EXPECT_EQ(Text("east"), "东区(0/2)");
    EXPECT_EQ(Text("top"), "总部(2/4)");
}

TEST_F(DepartmentTreeBuilderTest, TwoHidesAndOneShowPutEverythingBack) {
    Load();
    hider_.RequestHideShow(HideRequest::kHideDepartmentCameras);
    ASSERT_TRUE(Idle(hider_));
    EXPECT_EQ(builder_->ItemOf("e2"), 0);
    EXPECT_EQ(builder_->ItemOf("west"), 0);  // left without cameras
    EXPECT_NE(builder_->ItemOf("top"), 0);
    EXPECT_EQ(Text("top"), "总部(2/2)");
    EXPECT_EQ(tree_.GetCount(), 4u);  // top, east, e1, t1

    builder_->SetCameraState("e1", 0);  // goes offline while others are hidden
    hider_.RequestHideShow(HideRequest::kHideDepartmentCameras);
    ASSERT_TRUE(Idle(hider_));
    EXPECT_EQ(builder_->ItemOf("east"), 0);
    IdList hidden = hider_.HiddenCameraIds();
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, (IdList{"e1", "e2", "w1"}));

    // e1 comes back online in the cache meanwhile: the show puts it back as it is now.
    business_.Cameras["e1"].Status = 1;
    hider_.RequestHideShow(HideRequest::kShowDepartmentCameras);
    ASSERT_TRUE(Idle(hider_));
    EXPECT_EQ(Text("top"), "总部(2/4)");
    EXPECT_EQ(Text("east"), "东区(1/2)");
    EXPECT_EQ(Text("west"), "西区(0/1)");
    EXPECT_EQ(tree_.GetParentItem(builder_->ItemOf("w1")), builder_->ItemOf("west"));
    // Groups go back in name order among their siblings.
    EXPECT_EQ(tree_.GetChildItem(tree_.GetRootItem()), builder_->ItemOf("east"));
    EXPECT_TRUE(hider_.HiddenCameraIds().empty());
}

TEST_F(DepartmentTreeBuilderTest, OnlineOnlySettingShowsBareNames) {
    KvDOMAIN::Cavel setting;
    std::strcpy(setting.PrimaryValue, "1");
    business_.Cavels[Setting::kIsCameraOnline] = setting;
    builder_ = std::make_unique<CDepartmentTreeBuilder>(tree_, &business_);
    loader_.receiver = builder_.get();
    Load();
    EXPECT_EQ(Text("east"), "东区");
}

}  // namespace department_tree_builder_test
