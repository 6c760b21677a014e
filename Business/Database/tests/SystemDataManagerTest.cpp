// The preview and download lists of the system data manager and the user number it passes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/SystemDataManager.h"
#include "Business/Database/tests/ClientDatabaseFixture.h"

namespace system_data_manager_test {

using namespace DBCONFIG;

KvDOMAIN::ViewStatus View(int wnd, const char* camera, bool recording = false) {
    KvDOMAIN::ViewStatus v;
    v.WndNo = wnd;
    std::strcpy(v.CameraId, camera);
    v.IsRecording = recording;
    return v;
}

std::vector<std::string> Panes(SystemDataManager& manager) {
    std::vector<KvDOMAIN::ViewStatus> list;
    EXPECT_EQ(manager.GetViewStatusList(list), 0);
    std::vector<std::string> panes;
    for (const auto& v : list)
        panes.push_back(std::to_string(v.WndNo) + ":" + v.CameraId + (v.IsRecording ? "*" : ""));
    return panes;
}

class SystemDataManagerTest : public kvtest::ClientDatabaseFixture {
protected:
    void SetUp() override {
        ClientDatabaseFixture::SetUp();
        db_.Close();
        ASSERT_EQ(manager_.OpenDatabase(path_.c_str()), kDbOk);
    }
    SystemDataManager manager_;
};

TEST_F(SystemDataManagerTest, AddViewStatusKeepsShownCamerasAndFillsPanes) {
    std::vector<KvDOMAIN::ViewStatus> start = {View(1, "c1"), View(2, "c2")};
    manager_.SetViewStatusList(start);
    manager_.AddViewStatus(View(3, "c1"));
    EXPECT_EQ(Panes(manager_), (std::vector<std::string>{"1:c1", "2:c2"})) << "already shown";
    manager_.AddViewStatus(View(2, "c9", true));
    EXPECT_EQ(Panes(manager_), (std::vector<std::string>{"1:c1", "2:c9*"})) << "pane replaced";
    manager_.AddViewStatus(View(4, "c4"));
    EXPECT_EQ(Panes(manager_), (std::vector<std::string>{"1:c1", "2:c9*", "4:c4"}));
}

TEST_F(SystemDataManagerTest, DeleteAndSetTouchTheFirstEntryOfACamera) {
    std::vector<KvDOMAIN::ViewStatus> start = {View(1, "c1"), View(2, "c2"), View(3, "c1")};
    manager_.SetViewStatusList(start);
    manager_.SetViewStatus(View(7, "c1", true));
    EXPECT_EQ(Panes(manager_), (std::vector<std::string>{"7:c1*", "2:c2", "3:c1"}));
    manager_.DeleteViewStatus(View(0, "c1"));
    EXPECT_EQ(Panes(manager_), (std::vector<std::string>{"2:c2", "3:c1"}));
    manager_.SetViewStatus(View(5, "none"));
    manager_.DeleteViewStatus(View(5, "none"));
    EXPECT_EQ(Panes(manager_), (std::vector<std::string>{"2:c2", "3:c1"}));

    KvDOMAIN::ViewStatus found = View(9, "junk");
    EXPECT_TRUE(manager_.GetViewStatus("c1", found));
    EXPECT_EQ(found.WndNo, 3);
    EXPECT_FALSE(manager_.GetViewStatus("C1", found)) << "ids compare case-sensitively";
    EXPECT_STREQ(found.CameraId, "");
}

TEST_F(SystemDataManagerTest, EmptyLayoutSavedDeletesTheUsersRows) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    std::vector<KvDOMAIN::ViewStatus> panes = {View(1, "c1")};
    manager_.SetViewStatusList(panes);
    ASSERT_EQ(manager_.SavePreviewData(), kDbOk);
    EXPECT_EQ(Value("select count(*) from ViewStatus where iUserNo = 7;"), "1");
    std::vector<KvDOMAIN::ViewStatus> none;
    manager_.SetViewStatusList(none);
    EXPECT_TRUE(Panes(manager_).empty());
    ASSERT_EQ(manager_.SavePreviewData(), kDbOk);
    EXPECT_EQ(Value("select count(*) from ViewStatus;"), "0");
    EXPECT_EQ(manager_.GetPreviewData(), kDbErrNoRow);
}

TEST_F(SystemDataManagerTest, DownloadListLoadsIntoMemoryAndSavesBack) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    KvDOMAIN::DownloadInfo entry;
    std::strcpy(entry.CameraId, "c1");
    entry.StartTime = 10;
    std::vector<KvDOMAIN::DownloadInfo> list = {entry};
    manager_.SetDownloadInfoList(list);
    EXPECT_EQ(manager_.GetAllDownloadInfo(), kDbErrNoRow);
    std::vector<KvDOMAIN::DownloadInfo> copy;
    ASSERT_EQ(manager_.GetDownloadInfoList(copy), 0);
    ASSERT_EQ(copy.size(), 1u) << "a load without rows keeps the list";
    ASSERT_EQ(manager_.SaveAllDownloadInfo(), kDbOk);
    EXPECT_EQ(Value("select CameraId || StartTime from DownloadInfo where iUserNo = 7;"), "c110");
}

TEST_F(SystemDataManagerTest, PtzBeforeLoginRunsAsUserMinusOne) {
    KvDOMAIN::CameraPreset preset;
    preset.iPresetIndex = 1;
    std::strcpy(preset.cCameraId, "c1");
    ASSERT_EQ(manager_.SetPTZPreset(preset), kDbOk);
    EXPECT_EQ(Value("select iUserNo from CameraPreset;"), "-1");
}

}  // namespace system_data_manager_test
