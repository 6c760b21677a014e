// What the facade adds to the rows it forwards: refused uploads leave the caches alone, the
// local log is filled with the identity, and the database rows reach real database files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Business/tests/BusinessManagerTestAccess.h"
#include "Business/tests/FakeNetFactory.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace facade_rows_test {

// The id is copied with strcpy, so it must fit SceneId together with its terminator.
KvDOMAIN::Scene SceneOf(const char* id) {
    KvDOMAIN::Scene scene;
    std::strcpy(scene.SceneId, id);
    return scene;
}

KvDOMAIN::DecStrategy StrategyOf(const char* id) {
    KvDOMAIN::DecStrategy strategy;
    std::strcpy(strategy.DecStrategyID, id);
    return strategy;
}

// Gives each test a new manager with a server already created, so factory.Last can be used to
// script results and fire notifications. The factory is a member and is destroyed after TearDown,
// so it outlives the manager.
class FacadeRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        business = BusinessManager::GetInstance();
        ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
    }
    void TearDown() override { BusinessManager::UnInstance(); }

    FakeNetFactory factory;
    BusinessManager* business = nullptr;
};

TEST_F(FacadeRowsTest, RefusedSceneUploadGivesMinusOneAndLeavesTheCache) {
    std::vector<KvDOMAIN::Scene> scenes = {SceneOf("11111111111111111111")};
    // The platform's -1003 comes back from UploadScene as plain -1, unlike AddDecStrategy below,
    // which passes the platform's code through.
    factory.Last->SetResult("UploadScene", -1003);
    EXPECT_EQ(-1, business->UploadScene(1, scenes));
    // The cache merges on another thread. Without this wait the lookup could miss the scene just
    // because a merge was still pending, and the test would prove nothing.
    BusinessManagerTestAccess::WaitForCaches(*business);
    KvDOMAIN::Scene found;
    EXPECT_FALSE(business->GetScene("11111111111111111111", found));
}

// Mended: a wall edit the platform refused used to stay in the cache.
TEST_F(FacadeRowsTest, WallEditsChangeTheCacheOnlyWhenThePlatformAccepts) {
    // Strategy 1 is refused and strategy 2 accepted within one test, so finding 2 shows that the
    // cache does take edits and that the absence of 1 comes from the refusal.
    KvDOMAIN::DecStrategy refused = StrategyOf("1");
    factory.Last->SetResult("AddDecStrategy", -1203);
    EXPECT_EQ(-1203, business->AddDecStrategy(refused));
    KvDOMAIN::DecStrategy accepted = StrategyOf("2");
    factory.Last->SetResult("AddDecStrategy", 0);
    EXPECT_EQ(0, business->AddDecStrategy(accepted));
    BusinessManagerTestAccess::WaitForCaches(*business);
    KvDOMAIN::DecStrategy found;
    EXPECT_FALSE(business->GetDecStrategy("1", found));
    EXPECT_TRUE(business->GetDecStrategy("2", found));
}

// The name in the log row comes from Login, while the user and platform numbers come from the
// onQueryUserIDInfoR notification, so both steps are needed before a row can be written.
TEST_F(FacadeRowsTest, LocalLogWaitsForTheIdentityAndKeepsAGivenTime) {
    kvtest::TempFolder folder;
    std::string path = kvtest::CopyTemplateDatabase(folder, "log.db");
    ASSERT_EQ(0, business->OpenLocalLogDB(path.data()));

    CLocalLogInfo early;
    early.nTime = 12345;
    // Nobody has logged in yet, so the write fails and the row's platform id stays empty.
    EXPECT_NE(0, business->WriteLocalLog(early));
    EXPECT_STREQ("", early.szPlatformId);

    factory.Last->SetResult("Login", 0);
    business->Login("h", 1, "alice", "pw");
    KvDOMAIN::UserIDInfo info;
    // Twenty digits and the terminator take 21 bytes. The two numbers differ, so a swap of user
    // and platform would show up below.
    std::strcpy(info.UserID, "12345678901234567890");
    std::strcpy(info.PlatformID, "09876543210987654321");
    factory.Last->Notifier()->onQueryUserIDInfoR(0, 1, 0, info);
    CLocalLogInfo entry;
    entry.nType = 1;
    entry.nTime = 12345;
    entry.szDesc = "login";
    EXPECT_EQ(0, business->WriteLocalLog(entry));
    // The caller's own time of 12345 must survive while the identity fields are filled into the
    // same entry.
    EXPECT_EQ(12345, entry.nTime);
    EXPECT_STREQ("09876543210987654321", entry.szPlatformId);
    EXPECT_EQ("alice", entry.szUserName);
    EXPECT_EQ("12345678901234567890", entry.szUserNo);
    business->CloseLocalLogDB();
}

TEST_F(FacadeRowsTest, ClientDatabaseRowsReachTheDatabaseFile) {
    kvtest::TempFolder folder;
    std::string path = kvtest::CopyTemplateDatabase(folder, "cms_client.db");
    ASSERT_EQ(0, business->OpenLocalDB(path.data()));
    IBusiness* table = business;
    // A writable array is used because the name is passed as a plain char pointer.
    char name[] = "operator1";
    EXPECT_EQ(0, table->SaveLoginUserName(name));
    std::vector<std::string> names;
    EXPECT_EQ(0, table->GetLoginUserNameList(names));
    EXPECT_EQ(std::vector<std::string>{"operator1"}, names);
    EXPECT_EQ(0, business->CloseLocalDB());
}

// Mended: an empty folder setting made snapshots and recordings land in the file system's root.
TEST_F(FacadeRowsTest, EmptyOrMissingFolderSettingsReadAsTheUsersOwnFolders) {
    kvtest::TempFolder home;
    // HOME points into a temporary folder, so the default folders are created there and not in the
    // real home of whoever runs the test.
    kvtest::ScopedEnv homeEnv("HOME", home.Path());
    kvtest::ScopedEnv configEnv("XDG_CONFIG_HOME", home.File("config"));
    kvtest::TempFolder folder;
    std::string client = kvtest::CopyTemplateDatabase(folder, "cms_client.db");
    std::string comparer = kvtest::CopyTemplateDatabase(folder, "videocomparer.db");
    // Prepares one setting for each state: the download row is deleted, the video row is empty and
    // the capture row holds a path. This runs before LoadAllCavel so that the loaded settings
    // include the edits.
    ASSERT_EQ(0, kvtest::RunSqlite3(client, "delete from Cavel where ConfigKey = 'DownloadFilePath';"
                                            "update Cavel set PrimaryValue = '' where ConfigKey = 'VideoFilePath';"
                                            "update Cavel set PrimaryValue = '/mine/' where ConfigKey = 'CaptureFilePath';")
                     .exitCode);
    ASSERT_EQ(0, business->OpenLocalDB(client.data()));
    ASSERT_EQ(0, business->OpenVideoComparerDB(comparer.data()));
    ASSERT_EQ(0, business->LoadAllCavel(7));
    struct Case {
        int id;
        const char* key;
        std::string expected;
    } cases[] = {
        {6, "DownloadFilePath", home.File("Downloads/tavrin/")},  // missing
        {7, "VideoFilePath", home.File("Videos/tavrin/")},        // empty
        {8, "CaptureFilePath", "/mine/"},                         // set
    };
    // Each setting is read by id and by key, because both lookups must apply the same default.
    for (const Case& c : cases) {
        KvDOMAIN::Cavel byId;
        EXPECT_EQ(0, business->GetCavel(c.id, byId)) << c.key;
        EXPECT_EQ(c.expected, byId.PrimaryValue) << c.key;
        EXPECT_STREQ(c.key, byId.ConfigKey);
        KvDOMAIN::Cavel byKey;
        std::string key = c.key;
        EXPECT_EQ(0, business->GetCavel(key.data(), byKey)) << c.key;
        EXPECT_EQ(c.expected, byKey.PrimaryValue) << c.key;
    }
    struct stat st {};
    ASSERT_EQ(0, ::stat(home.File("Downloads/tavrin").c_str(), &st));
    // The mask drops the file type bits and leaves the permissions: 0700 means that the default
    // folder is open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // CaptureFilePath is set to /mine/, so no default Pictures folder may appear under HOME.
    EXPECT_NE(0, ::stat(home.File("Pictures").c_str(), &st)) << "a set folder makes no default";
    KvDOMAIN::Cavel other;
    EXPECT_EQ(0, business->GetCavel(35, other));
    EXPECT_STREQ("30", other.PrimaryValue) << "other settings stay as stored";

    std::string path;
    // The comparer keeps its record path apart from the client settings, but falls back to the
    // same videos folder until a path is set.
    EXPECT_EQ(0, business->GetComparerRecordPath(path));
    EXPECT_EQ(home.File("Videos/tavrin/"), path);
    std::string set = "/cmp/";
    ASSERT_EQ(0, business->SetComparerRecordPath(set));
    EXPECT_EQ(0, business->GetComparerRecordPath(path));
    EXPECT_EQ("/cmp/", path);
    business->CloseVideoComparerDB();
    EXPECT_EQ(0, business->CloseLocalDB());
}

TEST_F(FacadeRowsTest, LocalLogRowsWithoutTheLogDatabaseFailCleanly) {
    std::vector<KvDOMAIN::LocalLogInfo> rows;
    // No log database has been opened here, so the read must report an error by its result and not
    // crash.
    EXPECT_NE(0, business->GetLocalLog(rows));
}

}  // namespace facade_rows_test
