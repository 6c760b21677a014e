// A device panel's workers over a real tree and the business double: the load, the keyword
// search whose rows come back only for the keyword still typed, the platform's camera notices
// until the panel closes, and the labels following setting 34.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"
#include "DeviceTree/Panel/DevicePanelTree.h"
#include "DeviceTree/Panel/DevicePanelWorkers.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/tests/LoaderTestSupport.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/tests/KitTestSupport.h"

namespace device_panel_workers_test {

using loadertest::Camera;
using loadertest::Department;

// The contents, noting the cameras the loader hands over as added.
class NotingPanelTree : public CDevicePanelTree {
public:
    using CDevicePanelTree::CDevicePanelTree;
    bool OnCamerasAdded(CameraMap& cameras) override {
        for (const auto& entry : cameras) added.Note([&] { names.push_back(entry.second.Name); });
        return CDevicePanelTree::OnCamerasAdded(cameras);
    }
    loadertest::Recorder added;
    std::vector<std::string> names;  // guarded by added
};

class DevicePanelWorkersTest : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                 CLettersManager::kFileName);
        parent_.CreatePopup(CRect(0, 0, 300, 400));
        tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 400), &parent_, 1);
        business_.Departments["top"] = Department("top", "", "总部");
        for (const auto& c : {Camera("c1", "top", 1, false, "东门"),
                              Camera("c2", "top", 1, false, "东站"),
                              Camera("c3", "top", 0, false, "西门")})
            business_.Cameras[c.DeviceID] = c;
        contents_ = std::make_unique<NotingPanelTree>(tree_, &business_);
        workers_ = std::make_unique<CDevicePanelWorkers>(
            *contents_, &business_,
            [this](const CDevicePanelWorkers::Rows& rows) { shown_.push_back(rows); });
        bool built = false;
        contents_->onBuilt = [&built] { built = true; };
        workers_->StartLoad();
        ASSERT_TRUE(uitest::WaitFor([&] { return built; }));
        contents_->onBuilt = nullptr;
    }
    void TearDown() override {
        workers_.reset();
        contents_.reset();
        tree_.DestroyWindow();
        parent_.DestroyWindow();
        kittest::KitTest::TearDown();
    }
    std::string Label(const char* id) { return tree_.GetItemText(contents_->ItemOf(id)); }
    // The platform's notice carries only the id: the record is the business library's.
    void AddCamera(const KvDOMAIN::Camera& camera) {
        business_.Cameras[camera.DeviceID] = camera;
        KvDOMAIN::Camera record = Camera(camera.DeviceID, "");
        UpdateDataType event;
        event.DataType = UpdateData::kCameras;
        event.Operation = 26;  // added
        event.Items = {&record};
        workers_->OnDataUpdate(&event);
    }

    uitest::RecordingWnd parent_;
    CCustomTreeCtrl tree_;
    FakeBusiness business_;
    std::unique_ptr<NotingPanelTree> contents_;
    std::unique_ptr<CDevicePanelWorkers> workers_;
    std::vector<CDevicePanelWorkers::Rows> shown_;
};

TEST_F(DevicePanelWorkersTest, OnlyTheKeywordStillTypedShowsItsRows) {
    // Both are asked for before the GUI thread runs again: the first one's rows, whenever its
    // search ends, find a newer keyword and are dropped.
    workers_->Search("东");
    workers_->Search("DONGM");
    ASSERT_TRUE(uitest::WaitFor([&] { return !shown_.empty(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const CDevicePanelWorkers::Rows gate{{"c1", "东门"}};
    EXPECT_EQ(shown_, std::vector<CDevicePanelWorkers::Rows>{gate});
}

TEST_F(DevicePanelWorkersTest, AnEmptyKeywordSearchesNothing) {
    workers_->Search("东");
    workers_->Search("");
    for (int i = 0; i < 20 && shown_.empty(); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(shown_.empty());
}

TEST_F(DevicePanelWorkersTest, CamerasAddedOnThePlatformReachTheTreeUntilThePanelCloses) {
    AddCamera(Camera("c4", "top", 1, false, "北门"));
    EXPECT_TRUE(contents_->added.WaitFor([&] { return contents_->names.size() == 1; }));
    workers_->Stop();
    AddCamera(Camera("c5", "top", 1, false, "南门"));
    std::lock_guard<std::mutex> guard(contents_->added.Lock());
    EXPECT_EQ(contents_->names, std::vector<std::string>{"北门"});
}

TEST_F(DevicePanelWorkersTest, LabelsFollowAChangedCountSettingOnTheNextShow) {
    EXPECT_EQ(Label("top"), "总部(2/3)");
    workers_->FollowCountSetting();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(Label("top"), "总部(2/3)");
    KvDOMAIN::Cavel onlineOnly;
    CopyText(onlineOnly.PrimaryValue, "1");
    business_.Cavels[34] = onlineOnly;
    workers_->FollowCountSetting();
    EXPECT_TRUE(uitest::WaitFor([&] { return Label("top") == "总部"; }));
}

}  // namespace device_panel_workers_test
