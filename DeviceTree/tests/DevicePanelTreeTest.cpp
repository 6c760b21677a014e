// A device panel's tree over a real tree control and the business double: the nodes its items
// carry, a camera shown only while online that names no department, the state of a camera
// the business library no longer knows, and a tree emptied while a build waits for the GUI
// thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DeviceTree/tests/DevicePanelFixture.h"
#include "DeviceTree/tests/LoaderTestSupport.h"

namespace device_panel_tree_test {

using loadertest::Camera;
using loadertest::Department;

class DevicePanelTreeTest : public devicepaneltest::DevicePanelFixture<CDevicePanelTree> {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        business_.Departments["top"] = Department("top", "", "总部");
        business_.Departments["sub"] = Department("sub", "top", "分部");
        for (const auto& c :
             {Camera("c1", "top", 1, false, "东门"), Camera("c2", "sub", 0, false, "西门")})
            business_.Cameras[c.DeviceID] = c;
        Load();
    }
    DWORD_PTR DataOf(const char* id) { return tree_.GetItemData(contents_->ItemOf(id)); }
    // The top-level items' texts in tree order.
    std::vector<std::string> TopLevel() {
        std::vector<std::string> texts;
        for (HTREEITEM item = tree_.GetRootItem(); item != 0; item = tree_.GetNextSiblingItem(item))
            texts.push_back(tree_.GetItemText(item));
        return texts;
    }
};

TEST_F(DevicePanelTreeTest, EveryItemCarriesItsNode) {
    for (const char* id : {"top", "sub"})
        EXPECT_EQ(DataOf(id), reinterpret_cast<DWORD_PTR>(contents_->FindGroup(id))) << id;
    for (const char* id : {"c1", "c2"})
        EXPECT_EQ(DataOf(id), reinterpret_cast<DWORD_PTR>(contents_->FindCamera(id))) << id;

    // A camera put in later, with the department made for it.
    business_.Departments["late"] = Department("late", "top", "后院");
    business_.Cameras["c3"] = Camera("c3", "late", 1, true, "后门");
    contents_->ApplyCameraState("c3", 1);
    ASSERT_NE(contents_->FindCamera("c3"), nullptr);
    EXPECT_EQ(DataOf("c3"), reinterpret_cast<DWORD_PTR>(contents_->FindCamera("c3")));
    EXPECT_EQ(DataOf("late"), reinterpret_cast<DWORD_PTR>(contents_->FindGroup("late")));
}

TEST_F(DevicePanelTreeTest, ACameraShownOnlyWhileOnlineWithoutADepartmentStandsLastAtTheTop) {
    business_.Cameras["loose"] = Camera("loose", "", 1, true, "游离");
    contents_->ApplyCameraState("loose", 1);
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"总部(1/2)", "游离"}))
        << "counted by no department";
    ASSERT_NE(contents_->FindCamera("loose"), nullptr);
    EXPECT_EQ(contents_->FindCamera("loose")->GetParent(), nullptr);

    contents_->ApplyCameraState("loose", 0);
    EXPECT_EQ(TopLevel(), std::vector<std::string>{"总部(1/2)"});
    EXPECT_EQ(contents_->FindCamera("loose"), nullptr);
}

// The platform took the camera away and the tree still shows it: its state is followed as that
// of a camera always shown.
TEST_F(DevicePanelTreeTest, AStateForACameraTheBusinessNoLongerKnowsStillMovesItsCounts) {
    business_.Cameras.erase("c1");
    contents_->ApplyCameraState("c1", 0);
    EXPECT_EQ(Label("top"), "总部(0/2)");
    EXPECT_EQ(contents_->FindCamera("c1")->GetState(), CKvCameraNode::kOffline);
    contents_->ApplyCameraState("nobody", 1);
    EXPECT_EQ(Label("top"), "总部(0/2)");
}

// The GUI thread runs nothing while the loader builds three batches, so the build waits after
// the second; the tree emptied then (a new load) ends the build there, without its nodes.
TEST_F(DevicePanelTreeTest, ATreeEmptiedWhileTheBuildWaitsEndsTheBuild) {
    KvDOMAIN::Department top = Department("big", "", "大楼");
    CKvGroupObj root(top, nullptr);
    std::list<CKvCameraObj> cameras;
    char id[16];
    for (int i = 0; i < 3 * CDevicePanelTree::kLabelBatch; ++i) {
        std::snprintf(id, sizeof id, "m%04d", i);
        cameras.emplace_back(Camera(id, "big", 1, false, id), &root);
        root.children.push_back(&cameras.back());
    }
    contents_->Clear();
    KvObjectList roots{&root};
    std::thread loader([&] { contents_->OnTreeLoaded(roots); });
    std::snprintf(id, sizeof id, "m%04d", 2 * CDevicePanelTree::kLabelBatch - 1);
    while (contents_->FindCamera(id) == nullptr) std::this_thread::yield();
    contents_->Clear();
    loader.join();
    EXPECT_EQ(contents_->FindGroup("big"), nullptr);
    EXPECT_FALSE(contents_->IsBuilt());
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(tree_.GetCount(), 0u);
}

}  // namespace device_panel_tree_test
