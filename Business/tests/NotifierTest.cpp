/*
 * Checks what the business manager does with answers and notices from the net layer. The fixture
 * creates a server on a fake net interface and takes from that fake the notifier the manager
 * registered; tests then call the notifier directly, as the net layer would. Callbacks get a Heard
 * through their user pointer and append what they were given, so a test compares whole lists and
 * catches extra, missing and reordered calls alike. Data meant for the caches is read back through
 * the manager's getters, after WaitForCaches.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Business/BusinessManager.h"
#include "Business/RemoteSvrManager.h"
#include "Business/tests/BusinessManagerTestAccess.h"
#include "Business/tests/FakeNetFactory.h"

namespace notifier_test {

// Passed as the user value of a callback. A test that registers several callbacks gives each its
// own Heard when it matters which one was called.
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
// This callback carries no handle, so a 0 is stored in its place and expected pairs read {0,
// status}.
long OnDecOnWall(int status, void* user) {
    static_cast<Heard*>(user)->statuses.emplace_back(0, status);
    return 0;
}
long OnAlarm(int, KvDOMAIN::ClientTriggerInfo&, void* user) {
    static_cast<Heard*>(user)->texts.push_back("alarm");
    return 0;
}

// What a pass-through callback heard, as text.
long Note(void* user, const std::string& text) {
    static_cast<Heard*>(user)->texts.push_back(text);
    return 0;
}

// Sets just the id, which is what GetCamera is asked for. strcpy does not check the size, so id
// and its terminator must fit in DeviceID.
KvDOMAIN::Camera CameraOf(const char* id) {
    KvDOMAIN::Camera camera;
    std::strcpy(camera.DeviceID, id);
    return camera;
}

// factory is built before SetUp runs, so it is registered by the time the manager asks for a net
// interface, and destroyed after TearDown, so a fake deleted during UnInstance can still report to
// it.
class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        business = BusinessManager::GetInstance();
        // ASSERT, because the next line reads factory.Last, which stays null if no interface was
        // made. A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
        notifier = factory.Last->Notifier();
        ASSERT_NE(nullptr, notifier);
        // Tests that expect nothing in heard rely on this registration: without it an empty list
        // would prove nothing.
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
    // The fake's result is the handle that ties an answer to the type asked for. Below, handle 22
    // comes back first and must give kind 8 for type 5, then 21 gives kind 14 for type 3, so
    // answers are matched by handle and not by order.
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

// -1002 comes with usable data, so the first camera is stored; -1 does not, so the second is
// dropped. Both results reach the callback, since reporting does not depend on storing.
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

// Handle 30 was really asked for but fails with -1; handle 31 succeeds but was never asked for.
// Type 5 gives kind 8 on success, as the first test shows, so the empty list comes from the result
// and the handle.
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
    // The third value picks the status: 0 gives 107, 1 gives 108 and 2 gives -1, each reported
    // with handle 5.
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
    // Each round sends status 100 + kind with the kind also as the handle, so {3, 103} can only
    // come from round 3. Kind 5 belongs to none of the four: each list must hold exactly one pair,
    // so 105 showing up in one of them fails the test.
    for (int kind = 1; kind <= 5; ++kind) notifier->onVideoStatusNotify(100 + kind, kind, kind);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{1, 101}}), real.statuses);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{2, 102}}), playback.statuses);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{3, 103}}), download.statuses);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{4, 104}}), talkback.statuses);
}

// A module holds only the IBusiness it was given; the talkback notices reach it through the
// door beside that interface.
TEST_F(NotifierTest, TalkbackStatesReachAModuleThroughItsBusinessInterface) {
    ITalkbackStatusSource* source = TalkbackStatusOf(business->GetBusinessHandle());
    ASSERT_NE(source, nullptr);
    Heard talkback;
    // A null callback or a null user is refused. Neither may count as a registration, so the valid
    // one that follows has to succeed and hear the notice.
    EXPECT_FALSE(source->SetTalkbackStatusCallback(nullptr, &talkback));
    EXPECT_FALSE(source->SetTalkbackStatusCallback(OnStatus, nullptr));
    ASSERT_TRUE(source->SetTalkbackStatusCallback(OnStatus, &talkback));
    notifier->onVideoStatusNotify(104, 4, 4);
    EXPECT_EQ((std::vector<std::pair<long, int>>{{4, 104}}), talkback.statuses);
}

TEST_F(NotifierTest, ExceptionsNameTheLinkOnlyWhileItIsLoggedIn) {
    Heard links;
    ASSERT_TRUE(business->SetProcExceptionCallback(OnException, &links));
    // no login yet: a handle of 0 is no link
    notifier->onTesselException(0, 5);
    // 0 is a valid handle once Login has returned it, so 0 cannot stand for not logged in. With
    // the main link on 0 and the alarm link on 3, handle 3 gives kind 11, handle 0 gives kind 1,
    // and 9 matches no link and gives -1. After the alarm logout, 3 gives -1 as well.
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
    // Type 6 with status 0 would clear the state if the type were ignored; the state stays true
    // and the callback is not called, which leaves two pairs in the list at the end.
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
    // Result 0 stays silent here, unlike the resource callback, which also hears successes. The
    // second answer, -1203, is both stored, as the lookup of wall 2 shows, and reported as kind 13
    // with its text.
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
    // This registration is refused although a function and a user are both given.
    EXPECT_FALSE(business->SetProcRecordDownloadDataCallback(
        [](long, unsigned long, unsigned char*, unsigned long, void*) -> long { return 0; },
        &first));
}

// The decoder-channel and strategy answers: usable data (0, -1002, -1203) is stored, and every
// answer but a success calls the wall callback with its kind, result and text.
TEST_F(NotifierTest, DecoderChannelAndStrategyAnswersStoreUsableDataAndReportFailures) {
    Heard wall;
    ASSERT_TRUE(business->SetProcMonitorWallResUsageCallback(OnWall, &wall));
    struct Case {
        int result;
        bool stored;
    };
    const std::vector<Case> cases = {{0, true}, {-1002, true}, {-1203, true}, {-1, false}};
    std::vector<std::pair<int, int>> expected;
    std::vector<std::string> texts;
    for (size_t i = 0; i < cases.size(); ++i) {
        // A new id each round, c0 to c3, so a lookup cannot be met by data stored in an earlier
        // round.
        const std::string id = "c" + std::to_string(i);
        std::vector<KvDOMAIN::DecOutChann> channels(1);
        std::strcpy(channels[0].DecOutChannID, id.c_str());
        notifier->onRecvDecOutChann(0, 1, channels, cases[i].result, "channels " + id);
        std::vector<KvDOMAIN::DecStrategy> strategies(1);
        std::strcpy(strategies[0].DecStrategyID, id.c_str());
        notifier->onRecvDecStrategy(0, 1, strategies, cases[i].result, "strategies " + id);
        BusinessManagerTestAccess::WaitForCaches(*business);
        KvDOMAIN::DecOutChann channel;
        EXPECT_EQ(cases[i].stored, business->GetDecOutChann(id.c_str(), channel))
            << cases[i].result;
        KvDOMAIN::DecStrategy strategy;
        EXPECT_EQ(cases[i].stored, business->GetDecStrategy(id.c_str(), strategy))
            << cases[i].result;
        // Success adds nothing to the expected lists. The three other results each add a channel
        // pair with kind 9 and a strategy pair with kind 10, in the order fired, six pairs in all.
        if (cases[i].result == 0) continue;
        expected.insert(expected.end(), {{9, cases[i].result}, {10, cases[i].result}});
        texts.insert(texts.end(), {"channels " + id, "strategies " + id});
    }
    EXPECT_EQ(expected, wall.resources);
    EXPECT_EQ(texts, wall.texts);
}

TEST_F(NotifierTest, OnlyASuccessfulUserIdAnswerSetsTheIdentityAndEachReportsKind12) {
    KvDOMAIN::UserIDInfo info;
    std::strcpy(info.UserID, "34020000002220000009");
    std::strcpy(info.PlatformID, "34020000002000000009");
    // The failed answer carries both ids, so the kErrNoIdYet below shows that they were not taken
    // over. The 32-byte buffers leave room for 20 digits and the terminator.
    notifier->onQueryUserIDInfoR(0, 1, -1, info);
    char user[32] = {};
    char platform[32] = {};
    EXPECT_EQ(RemoteSvrManager::kErrNoIdYet, business->GetUserId(user, sizeof user));
    EXPECT_EQ(RemoteSvrManager::kErrNoIdYet, business->GetPlatformId(platform, sizeof platform));
    notifier->onQueryUserIDInfoR(0, 1, 0, info);
    EXPECT_EQ(0, business->GetUserId(user, sizeof user));
    EXPECT_EQ(0, business->GetPlatformId(platform, sizeof platform));
    EXPECT_STREQ("34020000002220000009", user);
    EXPECT_STREQ("34020000002000000009", platform);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{12, -1}, {12, 0}}), heard.resources);
}

// Notices passed through to the window code: each callback gets the notice's values and its
// own user value; before registration nothing is called.
TEST_F(NotifierTest, NoticesReachTheirCallbacksWithTheirValues) {
    Heard notices;
    std::vector<KvDOMAIN::DecStrategySyncInfo> sync(2);
    std::strcpy(sync[1].MonitorWallID, "w2");
    KvDOMAIN::GrabDeviceInfo grab;
    grab.BeGrabDeviceID = "cam";
    grab.UserName = "other";
    KvDOMAIN::ClientUserReLoginInfo relogin;
    relogin.IP = "10.0.0.9";
    relogin.Port = 5061;
    // Fired once before registration and once after with the same values. As the final list holds
    // exactly eight texts, notices from the first round must have been dropped, not kept for
    // later.
    const auto fireAll = [&] {
        notifier->onCommonMsgNotify(0, 5, "text");
        notifier->onNotifyDecStrategySync(0, 1, 2, sync);
        notifier->onDeviceGrabNotify(0, 0, grab);
        notifier->onSendGPSInfo("a", "b");
        notifier->onClientUserReLoginNotify(0, 0, relogin);
        notifier->onForceUserOfflineNotify(0, 3, 4);
        notifier->onDataUpdateNotify(0, 1, 2, 3);
        notifier->onEmergencyResponse(0, 0, "cam", 1);
    };
    fireAll();
    EXPECT_TRUE(notices.texts.empty());

    // The lambdas capture nothing, so notices is reached solely through the user value the manager
    // hands back; a callback given no or another user value would leave its text out of the list.
    ASSERT_TRUE(business->SetCommonMsgCallback(
        [](int type, std::string& text, void* user) {
            return Note(user, "msg " + std::to_string(type) + " " + text);
        },
        &notices));
    ASSERT_TRUE(business->SetProcDecStrategySynNotifyCallback(
        [](int a, int b, std::vector<KvDOMAIN::DecStrategySyncInfo>& list, void* user) {
            return Note(user, "sync " + std::to_string(a) + " " + std::to_string(b) + " " +
                                  std::to_string(list.size()) + " " + list[1].MonitorWallID);
        },
        &notices));
    ASSERT_TRUE(business->SetProcRealPlayGrabCallback(
        [](KvDOMAIN::GrabDeviceInfo& info, void* user) {
            return Note(user, "grab " + info.BeGrabDeviceID + " " + info.UserName);
        },
        &notices));
    ASSERT_TRUE(business->SetGPSInfoCallBack(
        [](std::string a, std::string b, void* user) { return Note(user, "gps " + a + b); },
        &notices));
    ASSERT_TRUE(business->SetProcClientUserReLoginCallback(
        [](KvDOMAIN::ClientUserReLoginInfo info, void* user) {
            return Note(user, "relogin " + info.IP + ":" + std::to_string(info.Port));
        },
        &notices));
    ASSERT_TRUE(business->SetProcForceUserOfflineCallback(
        [](int a, int b, void* user) {
            return Note(user, "offline " + std::to_string(a) + " " + std::to_string(b));
        },
        &notices));
    ASSERT_TRUE(business->SetDataUpdateNotifyCallBack(
        [](int a, int b, int c, void* user) {
            return Note(user,
                        "update " + std::to_string(a) + std::to_string(b) + std::to_string(c));
        },
        &notices));
    ASSERT_TRUE(business->SetProcEmergencyCallback(
        [](const char* camera, int state, void* user) {
            return Note(user, std::string("emergency ") + camera + " " + std::to_string(state));
        },
        &notices));
    fireAll();
    EXPECT_EQ((std::vector<std::string>{"msg 5 text", "sync 1 2 2 w2", "grab cam other", "gps ab",
                                        "relogin 10.0.0.9:5061", "offline 3 4", "update 123",
                                        "emergency cam 1"}),
              notices.texts);
}

}  // namespace notifier_test
