// A device panel's workers over a real tree and the business double: the load, the keyword
// search whose rows come back only for the keyword still typed, the platform's camera notices
// until the panel closes, and the labels following setting 34.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/tests/DevicePanelFixture.h"
#include "DeviceTree/tests/LoaderTestSupport.h"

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

class DevicePanelWorkersTest : public devicepaneltest::DevicePanelFixture<NotingPanelTree> {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                 CLettersManager::kFileName);
        business_.Departments["top"] = Department("top", "", "总部");
        for (const auto& c :
             {Camera("c1", "top", 1, false, "东门"), Camera("c2", "top", 1, false, "东站"),
              Camera("c3", "top", 0, false, "西门")})
            business_.Cameras[c.DeviceID] = c;
        Load([this](const CDevicePanelWorkers::Rows& rows) { shown_.push_back(rows); });
    }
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
