#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Business/BusinessManager.h"
#include "Business/tests/BusinessManagerTestAccess.h"
#include "Business/tests/FakeNetFactory.h"

namespace notifier_test {

struct Heard {
    std::vector<std::pair<int, int>> resources;  // kind, result
    std::vector<std::pair<long, int>> statuses;  // handle, status
    std::vector<std::string> texts;
};

long OnResource(int kind, int result, void* user) {
    static_cast<Heard*>(user)->resources.emplace_back(kind, result);
    return 0;
}
long OnStatus(long handle, int status, void* user) {
    static_cast<Heard*>(user)->statuses.emplace_back(handle, status);
    return 0;
}
long OnWall(int kind, int result, std::string& text, void* user) {
    auto* heard = static_cast<Heard*>(user);
    heard->resources.emplace_back(kind, result);
    heard->texts.push_back(text);
    return 0;
}
long OnException(int kind, int code, void* user) {
    static_cast<Heard*>(user)->resources.emplace_back(kind, code);
    return 0;
}
long OnDecOnWall(int status, void* user) {
    static_cast<Heard*>(user)->statuses.emplace_back(0, status);
    return 0;
}
long OnAlarm(int, KvDOMAIN::ClientTriggerInfo&, void* user) {
    static_cast<Heard*>(user)->texts.push_back("alarm");
    return 0;
}

KvDOMAIN::Camera CameraOf(const char* id) {
    KvDOMAIN::Camera camera;
    std::strcpy(camera.DeviceID, id);
    return camera;
}

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        business = BusinessManager::GetInstance();
        ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
        notifier = factory.Last->Notifier();
        ASSERT_NE(nullptr, notifier);
        business->SetProcSrcReceiveResCallbackCallback(OnResource, &heard);
    }
    void TearDown() override { BusinessManager::UnInstance(); }

    FakeNetFactory factory;
    BusinessManager* business = nullptr;
    IKvNetIFNotifier* notifier = nullptr;
    Heard heard;
};

TEST_F(NotifierTest, EachResourceAnswerReportsItsKind) {
    std::vector<KvDOMAIN::Camera> cameras;
    std::vector<KvDOMAIN::Department> departments;
    std::vector<KvDOMAIN::AssetInfo> assets;
    std::vector<KvDOMAIN::Scene> scenes;
    std::vector<KvDOMAIN::Scene_Camera> sceneCameras;
    std::vector<KvDOMAIN::CustomGroup> groups;
    std::vector<KvDOMAIN::Group_Camera> groupCameras;
    std::vector<KvDOMAIN::Purview> purviews;
    KvDOMAIN::UserIDInfo info;
    factory.Last->SetResult("QueryPrivilege", 21);
    ASSERT_EQ(21, business->QueryPrivilege(3));
    factory.Last->SetResult("QueryPrivilege", 22);
    ASSERT_EQ(22, business->QueryPrivilege(5));

    notifier->OnQureyDepartmentR(0, 1, 0, departments);
    notifier->OnQureyCameraR(0, 1, 0, cameras);
    notifier->onQuerySceneDirR(0, 1, 0, scenes, sceneCameras);
    notifier->onQueryCusomGroupDir(0, 1, 0, groups, groupCameras);
    notifier->onQueryPrivilegeR(0, 22, 0, purviews);
    notifier->onQueryAssetDirR(0, 1, 0, assets);
    notifier->onQueryUserIDInfoR(0, 1, 0, info);
    notifier->onQueryPrivilegeR(0, 21, -1002, purviews);
    std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 0},  {3, 0},  {4, 0},
                                                 {8, 0}, {11, 0}, {12, 0}, {14, -1002}};
    EXPECT_EQ(expected, heard.resources);
}

TEST_F(NotifierTest, CameraAnswersFillTheCacheOnlyWhenTheirDataIsUsable) {
    std::vector<KvDOMAIN::Camera> first = {CameraOf("11111111111111111111")};
    notifier->OnQureyCameraR(0, 1, -1002, first);
    std::vector<KvDOMAIN::Camera> second = {CameraOf("22222222222222222222")};
    notifier->OnQureyCameraR(0, 1, -1, second);
    BusinessManagerTestAccess::WaitForCaches(*business);
    KvDOMAIN::Camera camera;
    EXPECT_TRUE(business->GetCamera("11111111111111111111", camera));
    EXPECT_FALSE(business->GetCamera("22222222222222222222", camera));
    std::vector<std::pair<int, int>> expected = {{2, -1002}, {2, -1}};
    EXPECT_EQ(expected, heard.resources);
}

TEST_F(NotifierTest, PrivilegeAnswersOfFailuresOrUnknownRequestsCallNothing) {
    std::vector<KvDOMAIN::Purview> purviews;
    factory.Last->SetResult("QueryPrivilege", 30);
    business->QueryPrivilege(5);
    notifier->onQueryPrivilegeR(0, 30, -1, purviews);
    notifier->onQueryPrivilegeR(0, 31, 0, purviews);
    EXPECT_TRUE(heard.resources.empty());
}

TEST_F(NotifierTest, DownloadEndsReportTheirStatusToBothDownloadCallbacks) {
    Heard comparer;
    ASSERT_TRUE(business->SetProcDownloadStatusCallback(OnStatus, &heard));
    ASSERT_TRUE(business->SetProcVideoCmpDownloadStatusCallback(OnStatus, &comparer));
    notifier->onRecordDownloadEnd(0, 5, 0);
    notifier->onRecordDownloadEnd(0, 5, 1);
    notifier->onRecordDownloadEnd(0, 5, 2);
    std::vector<std::pair<long, int>> expected = {{5, 107}, {5, 108}, {5, -1}};
    EXPECT_EQ(expected, heard.statuses);
    EXPECT_EQ(expected, comparer.statuses);
}

TEST_F(NotifierTest, ChannelStatesReachTheCallbackOfTheirChannelKind) {
    Heard real, playback, download, talkback;
    business->SetProcRealPlayStatusCallback(OnStatus, &real);
    business->SetProcPlaybackStatusCallback(OnStatus, &playback);
    business->SetProcDownloadStatusCallback(OnStatus, &download);
    business->SetTalkbackStatusCallback(OnStatus, &talkback);
    for (int kind = 1; kind <= 5; ++kind) notifier->onVideoStatusNotify(100 + kind, kind, kind);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{1, 101}}), real.statuses);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{2, 102}}), playback.statuses);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{3, 103}}), download.statuses);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{4, 104}}), talkback.statuses);
}

TEST_F(NotifierTest, ExceptionsNameTheLinkOnlyWhileItIsLoggedIn) {
    Heard links;
    ASSERT_TRUE(business->SetProcExceptionCallback(OnException, &links));
    // no login yet: a handle of 0 is no link
    notifier->onTesselException(0, 5);
    factory.Last->SetResult("Login", 0);
    factory.Last->SetResult("LoginAlarmSvr", 3);
    business->Login("h", 1, "u", "p");
    business->LoginALarmMgr("h", 2, "u", "p");
    notifier->onTesselException(3, 0);
    notifier->onTesselException(0, 1);
    notifier->onTesselException(9, 2);
    business->LogoutAlarmMgr();
    notifier->onTesselException(3, 0);
    std::vector<std::pair<int, int>> expected = {{-1, 5}, {11, 0}, {1, 1}, {-1, 2}, {-1, 0}};
    EXPECT_EQ(expected, links.resources);
}

TEST_F(NotifierTest, DecodeOnWallStateFollowsServiceTypeSevenOnly) {
    Heard wall;
    ASSERT_TRUE(business->SetProcDecOnWallServerStatusCallback(OnDecOnWall, &wall));
    KvDOMAIN::ServiceImplStatusInfo info;
    info.ServiceType = 7;
    info.ServiceStatus = 1;
    EXPECT_EQ(0, notifier->onServiceImplStatusNotify(0, 0, info));
    EXPECT_TRUE(business->GetDecOnWallSvrImplStatus());
    info.ServiceType = 6;
    info.ServiceStatus = 0;
    notifier->onServiceImplStatusNotify(0, 0, info);
    EXPECT_TRUE(business->GetDecOnWallSvrImplStatus());
    info.ServiceType = 7;
    notifier->onServiceImplStatusNotify(0, 0, info);
    EXPECT_FALSE(business->GetDecOnWallSvrImplStatus());
    EXPECT_EQ((std::vector<std::pair<long, int>>{{0, 1}, {0, 0}}), wall.statuses);
}

TEST_F(NotifierTest, WallAnswersAreStoredAndOnlyFailuresCallTheWallCallback) {
    Heard wall;
    ASSERT_TRUE(business->SetProcMonitorWallResUsageCallback(OnWall, &wall));
    KvDOMAIN::MonitorWall first;
    std::strcpy(first.MonitorWallID, "1");
    std::vector<KvDOMAIN::MonitorWall> walls = {first};
    notifier->onQueryMonitorWallR(0, 1, walls, 0, "fine");
    EXPECT_TRUE(wall.resources.empty());
    std::strcpy(walls[0].MonitorWallID, "2");
    notifier->onQueryMonitorWallR(0, 1, walls, -1203, "in use");
    BusinessManagerTestAccess::WaitForCaches(*business);
    KvDOMAIN::MonitorWall found;
    EXPECT_TRUE(business->GetMonitorWall("2", found));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{13, -1203}}), wall.resources);
    EXPECT_EQ((std::vector<std::string>{"in use"}), wall.texts);
}

TEST_F(NotifierTest, RegistrationWithANullUserKeepsTheEarlierCallback) {
    Heard first;
    ASSERT_TRUE(business->SetProcAlarmNotifyCallback(OnAlarm, &first));
    EXPECT_FALSE(business->SetProcAlarmNotifyCallback(OnAlarm, nullptr));
    KvDOMAIN::ClientTriggerInfo info;
    notifier->onNotifyClientTrigger(0, 1, info);
    EXPECT_EQ(1u, first.texts.size());
    EXPECT_FALSE(business->SetProcRecordDownloadDataCallback(
        [](long, unsigned long, unsigned char*, unsigned long, void*) -> long { return 0; },
        &first));
}

}  // namespace notifier_test
