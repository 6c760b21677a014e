// The settings catalogue against the key table, and the rules windows read settings by, over
// the settings of a real client database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Business/BusinessManager.h"
#include "Business/Database/CavelKeys.h"
#include "Business/SettingRules.h"
#include "Business/Settings.h"
#include "Business/tests/FakeNetFactory.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace setting_rules_test {

// Windows name a setting by its constant while the database stores it under its key. An id that
// slipped in either place would make a window read or write another setting, so each pair is
// spelled out here.
TEST(SettingCatalogueTest, EveryNameIsTheIdOfItsKey) {
    const struct {
        int id;
        const char* key;
    } cases[] = {
        {Setting::kCaptureQuality, "CaptureQuality"},
        {Setting::kIsShowToolBar, "IsShowToolBar"},
        {Setting::kResetPreview, "ResetPreview"},
        {Setting::kViewMode, "ViewMode"},
        {Setting::kResolution, "Resolution"},
        {Setting::kMaxPreview, "MaxPreview"},
        {Setting::kDownloadFilePath, "DownloadFilePath"},
        {Setting::kVideoFilePath, "VideoFilePath"},
        {Setting::kCaptureFilePath, "CaptureFilePath"},
        {Setting::kDevCfgFilePath, "DevCfgFilePath"},
        {Setting::kVideoExceptionWav, "VideoExceptionWav"},
        {Setting::kVideoLossWav, "VideoLossWav"},
        {Setting::kVMDWav, "VMDWav"},
        {Setting::kAlarmInputWav, "AlarmInputWav"},
        {Setting::kAlarmDiskWav, "AlarmDiskWav"},
        {Setting::kDevExceptionWav, "DevExceptionWav"},
        {Setting::kAlarmSwitchWav, "AlarmSwitchWav"},
        {Setting::kAlarmOtherWav, "AlarmOtherWav"},
        {Setting::kSMTPServer, "SMTPServer"},
        {Setting::kPort, "Port"},
        {Setting::kUserName, "UserName"},
        {Setting::kPassword, "Password"},
        {Setting::kSendAddr, "SendAddr"},
        {Setting::kRecAddr, "RecAddr"},
        {Setting::kIsUseSSL, "IsUseSSL"},
        {Setting::kReconnVideoInfo, "ReconnVideoInfo"},
        {Setting::kReconnTimeInterval, "ReconnTimeInterval"},
        {Setting::kVideoWndFloatPTZ, "VideoWndFloatPTZ"},
        {Setting::kFixedVideoFloatBar, "FixedVideoFloatBar"},
        {Setting::kFixedVideoMediaInfo, "FixedVideoMediaInfo"},
        {Setting::kIsShowGPSInfo, "IsShowGPSInfo"},
        {Setting::kIsVideoPlayTime, "IsVideoPlayTime"},
        {Setting::kVideoPlayTimeInterval, "VideoPlayTimeInterval"},
        {Setting::kIsCameraOnline, "IsCameraOnline"},
        {Setting::kLogKeepTime, "LogKeepTime"},
    };
    // The id is printed on failure because the two compared strings do not show which constant is
    // off.
    for (const auto& c : cases) EXPECT_STREQ(GetCavelKey(c.id), c.key) << c.id;
}

// Nothing here limits the copy, so the text and its terminating zero must fit PrimaryValue; the
// tests pass two characters at most.
KvDOMAIN::Cavel Value(const char* text) {
    KvDOMAIN::Cavel entry;
    std::strcpy(entry.PrimaryValue, text);
    return entry;
}

// Runs the rules on a real BusinessManager and a real SQLite file; only the net side is a fake.
// Each test calls Load itself, as the rows to be missing differ between them.
class SettingRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        business = BusinessManager::GetInstance();
        ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
    }
    // Runs before the fixture's members are destroyed, so the manager is gone before the factory
    // and the folder with its database.
    void TearDown() override { BusinessManager::UnInstance(); }

    // The settings of a user of a fresh client database, less the rows of the given SQL.
    void Load(const char* removing) {
        // The SQL runs on the copy before it is opened, so a deleted row is already missing when
        // the settings are loaded. SQL that deletes nothing, such as "select 1;", leaves the
        // template's settings complete.
        client = kvtest::CopyTemplateDatabase(folder, "cms_client.db");
        ASSERT_EQ(0, kvtest::RunSqlite3(client, removing).exitCode);
        ASSERT_EQ(0, business->OpenLocalDB(client.data()));
        ASSERT_EQ(0, business->LoadAllCavel(7));
    }

    FakeNetFactory factory;
    BusinessManager* business = nullptr;
    kvtest::TempFolder folder;
    std::string client;
};

// An interval of -1 hides the information whatever the text setting says, while 0 still counts as
// reconnecting. With reconnecting on, "1" shows it, and "0" or an empty value hides it.
TEST_F(SettingRulesTest, ReconnectInfoShownUnlessReconnectingOrItsTextIsOff) {
    Load("select 1;");
    const struct {
        const char* interval;
        const char* info;
        bool shown;
    } cases[] = {
        {"10", "1", true}, {"10", "0", false}, {"-1", "1", false}, {"-1", "0", false},
        {"0", "1", true},  {"10", "", false},
    };
    for (const auto& c : cases) {
        // Both settings are written in each round, so no case depends on what the one before it
        // left behind.
        business->SetCavel(Setting::kReconnTimeInterval, Value(c.interval));
        business->SetCavel(Setting::kReconnVideoInfo, Value(c.info));
        EXPECT_EQ(Setting::ReconnectInfoShown(business), c.shown) << c.interval << " " << c.info;
    }
}

// A missing row is not the same as an empty value: the empty text in the table above hides the
// information, but a text setting that cannot be read counts as shown.
TEST_F(SettingRulesTest, ReconnectInfoShownWhenItsTextCannotBeRead) {
    Load("delete from Cavel where ConfigKey = 'ReconnVideoInfo';");
    business->SetCavel(Setting::kReconnTimeInterval, Value("10"));
    EXPECT_TRUE(Setting::ReconnectInfoShown(business));
    // With a null manager neither setting can be read, and the answer is the same default.
    EXPECT_TRUE(Setting::ReconnectInfoShown(nullptr));
}

// A missing interval does not count as -1, so the text setting alone decides: "1" shows and "0"
// hides.
TEST_F(SettingRulesTest, ReconnectInfoFollowsItsTextWhenTheIntervalCannotBeRead) {
    Load("delete from Cavel where ConfigKey = 'ReconnTimeInterval';");
    business->SetCavel(Setting::kReconnVideoInfo, Value("1"));
    EXPECT_TRUE(Setting::ReconnectInfoShown(business));
    business->SetCavel(Setting::kReconnVideoInfo, Value("0"));
    EXPECT_FALSE(Setting::ReconnectInfoShown(business));
}

}  // namespace setting_rules_test
