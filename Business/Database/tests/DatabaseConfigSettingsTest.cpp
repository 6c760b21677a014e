// Settings rows of the client database, the setting ids, and the settings cache of the
// system data manager with its event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Business/Database/CavelKeys.h"
#include "Business/Database/DatabaseResult.h"
#include "Business/Database/ISettingsEventSink.h"
#include "Business/Database/SystemDataManager.h"
#include "Business/Database/tests/ClientDatabaseFixture.h"

namespace database_config_settings_test {

using namespace DBCONFIG;
using kvtest::Hex;

// Checks settings at two levels: rows read and written by DatabaseConfig, and the list that
// SystemDataManager keeps in memory for one loaded user. User 0 holds the defaults, which are
// copied for a user without rows. In the manager, setting by id changes memory only, while setting
// an entry or the whole list saves first, then updates memory and then raises the event.
// RecordingSink reads the manager from inside that event, so it shows whether this order holds.
// This helper builds the entries; its texts must fit their fields, as strcpy checks no length.
KvDOMAIN::Cavel Setting(const char* key, const char* primary, const char* description = "") {
    KvDOMAIN::Cavel entry;
    std::strcpy(entry.ConfigKey, key);
    std::strcpy(entry.PrimaryValue, primary);
    std::strcpy(entry.Description, description);
    return entry;
}

// Ids 9 and 25 share one key, and ids outside 0 to 35, such as 36 and -1, fall back to that same
// key instead of giving null.
TEST(CavelKeyTest, IdsNameTheirKeys) {
    const struct {
        int id;
        const char* key;
    } cases[] = {{9, "IsUseSSL"},     {25, "IsUseSSL"},      {36, "IsUseSSL"},
                 {-1, "IsUseSSL"},    {3, "ViewMode"},       {27, "ReconnTimeInterval"},
                 {35, "LogKeepTime"}, {0, "CaptureQuality"}, {22, "Password"}};
    for (const auto& c : cases) EXPECT_STREQ(GetCavelKey(c.id), c.key) << c.id;
}

class ClientSettingsTest : public kvtest::ClientDatabaseFixture {};

TEST_F(ClientSettingsTest, DefaultsHoldEveryKeyOfTheIdsOnce) {
    std::vector<KvDOMAIN::Cavel> defaults;
    ASSERT_EQ(db_.LoadCavelList(0, defaults), kDbOk);
    std::set<std::string> stored;
    // insert() reports false for a key already in the set, so a default stored twice fails here;
    // the comparison of the sets below could not show it.
    for (const auto& e : defaults) EXPECT_TRUE(stored.insert(e.ConfigKey).second) << e.ConfigKey;
    std::set<std::string> named;
    // 36 ids give 35 different keys, since 9 and 25 name the same one. That is why a user's full
    // copy has 35 rows further down.
    for (int id = 0; id <= 35; ++id) named.insert(GetCavelKey(id));
    EXPECT_EQ(stored, named);
    EXPECT_EQ(Value("select PrimaryValue from Cavel where iUserNo = 0 and ConfigKey = 'Password';"),
              "");
}

TEST_F(ClientSettingsTest, MailPasswordIsSealedAtRestAndLegacyValueIsSealedOnSave) {
    ASSERT_EQ(db_.SaveCavelEntry(4, Setting("Password", "MailSecret9")), kDbOk);
    EXPECT_EQ(FileBytes().find("MailSecret9"), std::string::npos);
    KvDOMAIN::Cavel read;
    ASSERT_EQ(db_.GetCavelByKey(4, "Password", read), kDbOk);
    EXPECT_STREQ(read.PrimaryValue, "MailSecret9");

    // Puts a clear value in place of the sealed one. Loading returns it as it stands, and it is
    // sealed when the list is saved back.
    Run("update Cavel set PrimaryValue = 'OldPlain1' where iUserNo = 4;");
    std::vector<KvDOMAIN::Cavel> list;
    ASSERT_EQ(db_.LoadCavelList(4, list), kDbOk);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].PrimaryValue, "OldPlain1");
    ASSERT_EQ(db_.ReplaceCavelList(4, list), kDbOk);
    // Looks at the whole file and not just the row, so bytes left behind by the replaced value
    // would be found too.
    EXPECT_EQ(FileBytes().find("OldPlain1"), std::string::npos);
    ASSERT_EQ(db_.LoadCavelList(4, list), kDbOk);
    EXPECT_STREQ(list[0].PrimaryValue, "OldPlain1");
}

TEST_F(ClientSettingsTest, TextsAreStoredByteForByte) {
    const KvDOMAIN::Cavel entry = Setting("VideoFilePath", "/录像/O'Brien/", "说明'");
    ASSERT_EQ(db_.SaveCavelEntry(2, entry), kDbOk);
    EXPECT_EQ(Value("select hex(PrimaryValue) || '|' || hex(Description) from Cavel"
                    " where iUserNo = 2;"),
              Hex("/录像/O'Brien/") + "|" + Hex("说明'"));
    ASSERT_EQ(db_.SaveCavelEntry(2, Setting("VideoFilePath", "/b/")), kDbOk);
    // The expected text is the count 1 joined to the value "/b/": the second save changed the row
    // instead of adding one.
    EXPECT_EQ(Value("select count(*) || PrimaryValue from Cavel where iUserNo = 2;"), "1/b/");
}

TEST_F(ClientSettingsTest, AbortedThirdInsertLeavesTheRowsAsTheyWere) {
    // The replacement first deletes the user's row, so A sees a count of 0, B of 1 and C of 2,
    // where the trigger refuses. Its abort undoes only that one insert; the old row returns
    // because the whole write is rolled back.
    Run("insert into Cavel(iUserNo, ConfigKey, PrimaryValue) values(5, 'ViewMode', 'old');"
        "create trigger third before insert on Cavel"
        " when (select count(*) from Cavel where iUserNo = 5) >= 2"
        " begin select raise(abort, 'full'); end;");
    const std::vector<KvDOMAIN::Cavel> list = {Setting("A", "1"), Setting("B", "2"),
                                               Setting("C", "3"), Setting("D", "4")};
    EXPECT_EQ(db_.ReplaceCavelList(5, list), kDbErrInsert);
    EXPECT_EQ(Lines("select ConfigKey || '=' || PrimaryValue from Cavel where iUserNo = 5;"),
              std::vector<std::string>{"ViewMode=old"});
    EXPECT_EQ(db_.SaveSystemAutoUpdate(1), kDbOk) << "the next statement works";
}

TEST_F(ClientSettingsTest, CopyOfDefaultsNeedsUserZero) {
    // Without rows for user 0 there is nothing to copy: the call says so, leaves the caller's list
    // alone and writes nothing for user 8.
    Run("delete from Cavel where iUserNo = 0;");
    std::vector<KvDOMAIN::Cavel> list{Setting("kept", "1")};
    EXPECT_EQ(db_.CopyDefaultCavel(8, list), kDbErrNoRow);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Value("select count(*) from Cavel;"), "0");
}

// The data manager's side of the settings event, recording what listeners would see.
class RecordingSink : public ISettingsEventSink {
public:
    explicit RecordingSink(SystemDataManager& manager) : manager_(manager) {}
    // Runs inside the manager's save call and reads id 3, ViewMode, back from it. A manager that
    // raised the event before changing its memory would show the old value here.
    void OnSettingsSaved(const char* userNumber) override {
        users.emplace_back(userNumber);
        KvDOMAIN::Cavel seen;
        manager_.GetCavel(3, seen);
        viewModes.emplace_back(seen.PrimaryValue);
    }
    // Both lists grow by one entry per event, so an empty list means that no event came.
    std::vector<std::string> users;
    std::vector<std::string> viewModes;

private:
    SystemDataManager& manager_;
};

class SettingsCacheTest : public kvtest::ClientDatabaseFixture {
protected:
    void SetUp() override {
        ClientDatabaseFixture::SetUp();
        // Closes the fixture's own connection first, so that the manager is the one DatabaseConfig
        // user of the file in these tests.
        db_.Close();
        ASSERT_EQ(manager_.OpenDatabase(path_.c_str()), kDbOk);
        manager_.SetOwner(&sink_);
    }
    std::string ViewMode() {
        KvDOMAIN::Cavel entry;
        return manager_.GetCavel(3, entry) == 0 ? entry.PrimaryValue : "<none>";
    }

    // Must stay declared before sink_, whose initializer takes a reference to it.
    SystemDataManager manager_;
    RecordingSink sink_{manager_};
};

TEST_F(SettingsCacheTest, NewUserGetsACopyOfTheDefaults) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    EXPECT_EQ(Value("select count(*) from Cavel where iUserNo = 7;"), "35");
    EXPECT_EQ(ViewMode(), "2");
    // Changes the row behind the manager's back. The second load has to show 9; copying the
    // defaults again would bring back 2 or add rows.
    Run("update Cavel set PrimaryValue = '9' where iUserNo = 7 and ConfigKey = 'ViewMode';");
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    EXPECT_EQ(ViewMode(), "9") << "the second load reads the copied rows";
    EXPECT_EQ(Value("select count(*) from Cavel where iUserNo = 7;"), "35");
}

TEST_F(SettingsCacheTest, IdLookupsBeforeAndAfterLoading) {
    KvDOMAIN::Cavel entry = Setting("x", "untouched");
    EXPECT_EQ(manager_.GetCavel(3, entry), -1);
    EXPECT_STREQ(entry.PrimaryValue, "untouched");
    // Setting by id only changes an entry that is already there, so it has no effect before a user
    // is loaded.
    manager_.SetCavel(3, Setting("", "5"));
    EXPECT_EQ(manager_.GetCavel(3, entry), -1) << "an empty list stays empty";

    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    // The shared ids and those out of range all lead to an entry that exists in a loaded list.
    for (int id : {9, 25, 36, -1}) {
        ASSERT_EQ(manager_.GetCavel(id, entry), 0) << id;
        EXPECT_STREQ(entry.ConfigKey, "IsUseSSL");
    }
}

TEST_F(SettingsCacheTest, SetByIdChangesMemoryUntilSaved) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    // The id chooses the entry, and the key inside the record plays no part. Until SaveCavel the
    // table still holds 2.
    manager_.SetCavel(3, Setting("ignored", "6"));
    EXPECT_EQ(ViewMode(), "6");
    const std::string query =
        "select PrimaryValue from Cavel where iUserNo = 7 and ConfigKey = 'ViewMode';";
    EXPECT_EQ(Value(query), "2");
    ASSERT_EQ(manager_.SaveCavel(), kDbOk);
    EXPECT_EQ(Value(query), "6");
    EXPECT_TRUE(sink_.users.empty()) << "saving the whole list raises no event";
}

TEST_F(SettingsCacheTest, SetEntryUpdatesEveryCopyThenRaisesTheEvent) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    // Two entries with one key, to show that a later change reaches both and does not stop at the
    // first.
    std::vector<KvDOMAIN::Cavel> twice = {Setting("ViewMode", "1"), Setting("ViewMode", "1")};
    ASSERT_EQ(manager_.SetAllCavel(twice), kDbOk);
    // SetAllCavel raised an event of its own, which must not count towards the checks below.
    sink_.users.clear();
    sink_.viewModes.clear();

    KvDOMAIN::Cavel changed = Setting("ViewMode", "4");
    ASSERT_EQ(manager_.SetCavel(changed, 0), kDbOk);
    EXPECT_EQ(sink_.users, std::vector<std::string>{"7"});
    EXPECT_EQ(sink_.viewModes, std::vector<std::string>{"4"}) << "memory changed before the event";
    std::vector<KvDOMAIN::Cavel> fresh;
    ASSERT_EQ(manager_.GetAllCavel(fresh), kDbOk);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_STREQ(fresh[1].PrimaryValue, "4");

    KvDOMAIN::Cavel added = Setting("LogKeepTime", "60");
    // LogKeepTime is not among the two entries, so this call adds it, and id 35 then finds it.
    ASSERT_EQ(manager_.SetCavel(added, 0), kDbOk);
    KvDOMAIN::Cavel read;
    ASSERT_EQ(manager_.GetCavel(35, read), 0) << "a key the list lacked is appended";
    EXPECT_STREQ(read.PrimaryValue, "60");
}

TEST_F(SettingsCacheTest, SetAllWithAnotherCountAdoptsTheList) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    std::vector<KvDOMAIN::Cavel> list;
    ASSERT_EQ(manager_.GetAllCavel(list), kDbOk);
    // Drops one of the 35 entries, so the list differs in length from the one in memory.
    // Afterwards the table has 34 rows: the missing entry is deleted there and not just ignored.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const KvDOMAIN::Cavel& e) {
                                  return std::strcmp(e.ConfigKey, "LogKeepTime") == 0;
                              }),
               list.end());
    for (auto& e : list)
        if (std::strcmp(e.ConfigKey, "ViewMode") == 0) std::strcpy(e.PrimaryValue, "8");
    ASSERT_EQ(manager_.SetAllCavel(list), kDbOk);
    EXPECT_EQ(Value("select count(*) from Cavel where iUserNo = 7;"), "34");
    EXPECT_EQ(ViewMode(), "8");
    EXPECT_EQ(sink_.users, std::vector<std::string>{"7"});
    EXPECT_EQ(sink_.viewModes, std::vector<std::string>{"8"});
}

TEST_F(SettingsCacheTest, FailedSaveRaisesNothingAndKeepsMemory) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    // Refuses the update of the existing row. The failure still comes back as kDbErrInsert, and
    // because memory changes only after a successful save, ViewMode stays 2.
    Run("create trigger refuse before update on Cavel begin select raise(abort, 'no'); end;");
    KvDOMAIN::Cavel changed = Setting("ViewMode", "4");
    EXPECT_EQ(manager_.SetCavel(changed, 0), kDbErrInsert);
    EXPECT_EQ(ViewMode(), "2");
    EXPECT_TRUE(sink_.users.empty());
}

TEST_F(SettingsCacheTest, KeyLookupReadsTheDatabase) {
    ASSERT_EQ(manager_.LoadAllCavel(7), kDbOk);
    // Changes the table only, while the manager's list still holds 2. Reading 3 shows that a
    // lookup by key goes to the file, unlike one by id.
    Run("update Cavel set PrimaryValue = '3' where iUserNo = 7 and ConfigKey = 'ViewMode';");
    char key[] = "ViewMode";
    KvDOMAIN::Cavel entry;
    ASSERT_EQ(manager_.GetCavel(key, entry), kDbOk);
    EXPECT_STREQ(entry.PrimaryValue, "3");
    char missing[] = "NoSuchKey";
    EXPECT_EQ(manager_.GetCavel(missing, entry), kDbErrNoRow);
    // A lookup by key clears the record before it searches, so a miss leaves it blank; a miss by
    // id leaves the caller's values in place.
    EXPECT_STREQ(entry.ConfigKey, "") << "zeroed first";
}

}  // namespace database_config_settings_test
