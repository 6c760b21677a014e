// The build step that makes the database files: a missing file is created from its script,
// an existing one is left alone, a failing script leaves no file; the tests' copies are pristine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "Business/Database/tests/DatabaseFiles.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace database_creation_test {

const std::string kSourceDir = KV_TEST_SOURCE_DIR;

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

int Create(const std::string& script, const std::string& database) {
    return kvtest::RunProgram({"cmake", "-DSQLITE3=sqlite3", "-DSCRIPT=" + script,
                               "-DDATABASE=" + database, "-P",
                               kSourceDir + "/../CreateDatabase.cmake"})
        .exitCode;
}

TEST(DatabaseCreationTest, MakesMissingFilesAndLeavesExistingOnes) {
    if (!kvtest::HaveProgram("cmake")) GTEST_SKIP() << "no cmake program";
    kvtest::TempFolder folder;
    const std::string script = kSourceDir + "/../../../Tools/Dorsa/db_script/log/create/log.sql";
    const std::string db = folder.File("log.db");
    ASSERT_EQ(Create(script, db), 0);
    EXPECT_EQ(kvtest::Sqlite3Value(db,
                                   "select count(*) from sqlite_master where name in"
                                   " ('log_info', 'alarm_info', 'log_info_time');"),
              "3");
    EXPECT_EQ(ModeOf(db), 0600u) << "for its owner only";

    ASSERT_EQ(kvtest::RunSqlite3(db, "insert into alarm_info values('d', 'c');").exitCode, 0);
    ASSERT_EQ(chmod(db.c_str(), 0644), 0);
    const std::string before = kvtest::ReadFileBytes(db);
    ASSERT_EQ(Create(script, db), 0);
    EXPECT_EQ(kvtest::ReadFileBytes(db), before);
    EXPECT_EQ(ModeOf(db), 0600u) << "an existing file is closed to others too";

    const std::string broken = folder.File("broken.sql");
    std::ofstream(broken) << "create table a(x);\nnot sql;\n";
    EXPECT_NE(Create(broken, folder.File("broken.db")), 0);
    EXPECT_FALSE(kvtest::FileExists(folder.File("broken.db")));
    EXPECT_FALSE(kvtest::FileExists(folder.File("broken.db.partial")));
}

// The tests copy these, not the program folder's files, which hold whatever the client wrote.
TEST(DatabaseCreationTest, TestTemplatesHoldWhatTheirScriptsMakeAndNothingElse) {
    if (!kvtest::HaveProgram("cmake")) GTEST_SKIP() << "no cmake program";
    for (const std::string name : {"cms_client", "log", "videocomparer"}) {
        SCOPED_TRACE(name);
        kvtest::TempFolder folder;
        const std::string made = folder.File("made.db");
        ASSERT_EQ(Create(kSourceDir + "/../../../Tools/Dorsa/db_script/" + name + "/create/" +
                             name + ".sql",
                         made),
                  0);
        const std::string copy = kvtest::CopyTemplateDatabase(folder, name + ".db");
        EXPECT_EQ(kvtest::Sqlite3Lines(copy, ".dump"), kvtest::Sqlite3Lines(made, ".dump"));
    }
}

}  // namespace database_creation_test
