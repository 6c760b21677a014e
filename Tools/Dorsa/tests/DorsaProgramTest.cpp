// The tool as an operator meets it: run from its program folder, on databases made by the
// sqlite3 program, its messages on the standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Testing/Support/Sqlite3.h"
#include "Tools/Dorsa/tests/DorsaFolder.h"

namespace fs = std::filesystem;
using dorsatest::DorsaFolder;
using dorsatest::Messages;

namespace {

// Scripts insert a name here when they run, so the rows show which ran and in which order.
const char kRecordingDb[] = "create table applied(name text);";

// Gives the version table exactly one row. Tests of a database with two rows, or with no such
// table, write their statements out, because the tool then takes the compatibility script instead
// of the numbered ones.
std::string Versioned(const std::string& version) {
    return std::string(kRecordingDb) + "create table version(ver text);" +
           "insert into version values('" + version + "');";
}

std::string Records(const std::string& name) {
    return "insert into applied values('" + name + "');";
}

// The status is that of the path itself: a link whose target is missing still counts as present,
// where a plain exists() would call it gone.
bool Gone(const std::string& path) { return !fs::exists(fs::symlink_status(path)); }

}  // namespace

// The database stands at 8.0.11.01111, so the script of that same version is not newer and "first"
// is never recorded. 8.0.11.02000 precedes 8.0.12 because the third component, 11 against 12,
// decides before the fourth is looked at.
TEST(DorsaProgramTest, RunsTheNewerScriptsInVersionOrderAndRemovesTheTree) {
    DorsaFolder folder;
    folder.MakeDatabase(Versioned("8.0.11.01111"));
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "b_8.0.12.sql", Records("third"));
    folder.AddScript("update", "a_8.0.11.02000.sql", Records("second"));
    folder.AddScript("update", "a_8.0.11.01111.sql", Records("first"));

    const kvtest::ProgramResult run = folder.RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Messages(run.output), "");
    EXPECT_EQ(folder.Applied(), "second\nthird\n");
    EXPECT_TRUE(Gone(folder.ScriptTree()));
    EXPECT_TRUE(Gone(folder.Database() + ".bak"));
}

// Compared as text, "10.0" would sort before "9.0" and the script would be passed over.
TEST(DorsaProgramTest, RunsVersionTenOnANineDatabase) {
    DorsaFolder folder;
    folder.MakeDatabase(Versioned("9.0"));
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "u_10.0.sql", Records("ten"));

    EXPECT_EQ(Messages(folder.RunProgram().output), "");
    EXPECT_EQ(folder.Applied(), "ten\n");
}

TEST(DorsaProgramTest, AFailedUpdateWhoseCreationFailsToGivesTheDatabaseBackAsItWas) {
    DorsaFolder folder;
    folder.AddRealCreationScript();
    const std::string creation =
        dorsatest::ReadWholeFile(folder.ScriptTree() + "/cms_client/create/cms_client.sql");
    // The database already holds what the creation script makes, so running that script again
    // after the failed update fails as well. That second failure is what brings the copy back.
    folder.MakeDatabase(creation + kRecordingDb);
    folder.AddScript("update", "u_8.0.7.sql", Records("committed"));
    folder.AddScript("update", "u_8.0.8.sql", "insert into nowhere values(1);");
    folder.AddScript("update", "u_8.0.9.sql", Records("never"));
    const std::string before = DorsaFolder::Dump(folder.Database());

    const kvtest::ProgramResult run = folder.RunProgram();

    // Nothing was lost, and the message says what became of the data.
    EXPECT_EQ(Messages(run.output), u8"更新数据库失败，已恢复为更新前的数据库!\n");
    EXPECT_NE(run.exitCode, 0);
    // The row that u_8.0.7.sql had committed is gone too: the database returns to its state before
    // the first script, not before the failing one.
    EXPECT_EQ(DorsaFolder::Dump(folder.Database()), before);
    EXPECT_TRUE(Gone(folder.Database() + ".bak"));
    EXPECT_TRUE(Gone(folder.ScriptTree()));
}

// Here the creation script succeeds, as no table "created" exists yet, so the database is not put
// back. The row of 8.1 stays, 8.2 fails, and 8.3 is not run after it.
TEST(DorsaProgramTest, AFailedUpdateWhoseCreationRunsKeepsWhatWasCommittedAndTheCopy) {
    DorsaFolder folder;
    folder.MakeDatabase(Versioned("8.0"));
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "u_8.1.sql", Records("committed"));
    folder.AddScript("update", "u_8.2.sql", "insert into nowhere values(1);");
    folder.AddScript("update", "u_8.3.sql", Records("never"));

    const kvtest::ProgramResult run = folder.RunProgram();

    EXPECT_EQ(Messages(run.output), u8"更新数据库失败，用户数据丢失!\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(folder.Applied(), "committed\n");
    // The count is 0 only if the table exists, which shows that the creation script ran after the
    // failure.
    EXPECT_EQ(kvtest::Sqlite3Value(folder.Database(), "select count(*) from created;"), "0");
    // A run with a failure keeps the copy for the operator.
    EXPECT_FALSE(Gone(folder.Database() + ".bak"));
}

// The limit is inclusive: 0x100000 is 1048576 bytes and runs, 1048577 bytes is refused as a whole,
// so not even its first statement leaves a row.
TEST(DorsaProgramTest, AScriptOfOneMebibyteRunsAndOneByteMoreIsAFailedRun) {
    const struct {
        size_t size;
        const char* applied;
        const char* output;
    } cases[] = {
        {0x100000, "big\n", ""},
        {0x100001, "", u8"更新数据库失败，用户数据丢失!\n"},
    };
    for (const auto& c : cases) {
        DorsaFolder folder;
        folder.MakeDatabase(Versioned("8.0"));
        folder.AddScript("create", "create.sql", "create table created(x);");
        // The text ends in an SQL comment, so the padding below brings the file to its exact size
        // without changing what it does.
        std::string script = Records("big") + "\n--";
        script.resize(c.size, 'x');
        folder.AddScript("update", "u_8.1.sql", script);

        EXPECT_EQ(Messages(folder.RunProgram().output), c.output) << c.size;
        EXPECT_EQ(folder.Applied(), c.applied) << c.size;
    }
}

// Two rows name no single version, so the compatibility script runs and the numbered scripts wait:
// "not now" is not recorded although 9.0 is newer than both rows.
TEST(DorsaProgramTest, AVersionTableOfTwoRowsRunsTheCompatibilityScript) {
    DorsaFolder folder;
    folder.MakeDatabase(std::string(kRecordingDb) +
                        "create table version(ver text); insert into version values('8.0'), "
                        "('8.1');");
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "compatabile.sql",
                     dorsatest::ReadWholeFile(std::string(KV_DB_SCRIPT_DIR) +
                                              "/cms_client/update/compatabile.sql"));
    folder.AddScript("update", "u_9.0.sql", Records("not now"));

    EXPECT_EQ(Messages(folder.RunProgram().output), "");
    // Joining the rows checks their number as well; a second row would show up after a comma.
    EXPECT_EQ(kvtest::Sqlite3Value(folder.Database(), "select group_concat(ver) from version;"),
              "8.0.6.5131");
    EXPECT_EQ(folder.Applied(), "");
}

TEST(DorsaProgramTest, FailedCompatibilityAndCreationGiveTheDatabaseBack) {
    DorsaFolder folder;
    // Without a version table the run takes the compatibility script. When it fails, the creation
    // script fails in turn on the existing table "applied", and the copy is put back.
    folder.MakeDatabase(kRecordingDb);
    folder.AddScript("create", "create.sql", "create table applied(x);");
    folder.AddScript("update", "compatabile.sql", "insert into nowhere values(1);");
    const std::string before = DorsaFolder::Dump(folder.Database());

    const kvtest::ProgramResult run = folder.RunProgram();

    EXPECT_EQ(Messages(run.output), u8"数据库版本不兼容，更新失败，已恢复为更新前的数据库!\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(DorsaFolder::Dump(folder.Database()), before);
}

// Without a creation script the update script is not run either, though 9.0 is newer than 8.0.
// This is no failure: the exit code is 0, and the tree and the copy are removed as after a good
// run.
TEST(DorsaProgramTest, AnEmptyCreateFolderRunsNothing) {
    DorsaFolder folder;
    folder.MakeDatabase(Versioned("8.0"));
    folder.MakeFolder("create");
    folder.AddScript("update", "u_9.0.sql", Records("nine"));

    const kvtest::ProgramResult run = folder.RunProgram();

    EXPECT_EQ(Messages(run.output), "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(folder.Applied(), "");
    EXPECT_TRUE(Gone(folder.ScriptTree()));
    EXPECT_TRUE(Gone(folder.Database() + ".bak"));
}

TEST(DorsaProgramTest, NoDatabaseIsReportedAndNoneIsMade) {
    DorsaFolder folder;
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "u_9.0.sql", Records("nine"));

    const kvtest::ProgramResult run = folder.RunProgram();

    EXPECT_EQ(Messages(run.output),
              u8"本地数据库打开失败，用户数据丢失\n数据库安装失败,请重新安装！\n");
    EXPECT_NE(run.exitCode, 0);
    // SQLite's plain open creates a missing file, so this shows that looking for the database did
    // not leave an empty one.
    EXPECT_TRUE(Gone(folder.Database()));
    EXPECT_TRUE(Gone(folder.ScriptTree()));
}

TEST(DorsaProgramTest, AnEmptyDatabaseFileIsTakenForAMissingOne) {
    DorsaFolder folder;
    folder.AddRealCreationScript();
    folder.AddScript("update", "compatabile.sql",
                     dorsatest::ReadWholeFile(std::string(KV_DB_SCRIPT_DIR) +
                                              "/cms_client/update/compatabile.sql"));
    // Creates a file of zero bytes. SQLite would accept it as a valid empty database, so a
    // successful open alone cannot tell it from a real one.
    std::ofstream(folder.Database(), std::ios::binary);

    const kvtest::ProgramResult run = folder.RunProgram();

    EXPECT_EQ(Messages(run.output),
              u8"本地数据库打开失败，用户数据丢失\n数据库安装失败,请重新安装！\n");
    EXPECT_NE(run.exitCode, 0);
    // Still zero bytes: neither the creation script nor the compatibility script wrote to it.
    EXPECT_EQ(fs::file_size(folder.Database()), 0u);
    EXPECT_TRUE(Gone(folder.ScriptTree()));
}

// Read as a C string, the script would end at the NUL and its first statement would run and look
// like a success. The empty table shows that neither half ran, nor the 8.2 script after it.
TEST(DorsaProgramTest, AScriptWithANulByteIsAFailedRunAndNothingOfItStays) {
    DorsaFolder folder;
    folder.MakeDatabase(Versioned("8.0"));
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "u_8.1.sql",
                     Records("before") + std::string(1, '\0') + Records("after"));
    folder.AddScript("update", "u_8.2.sql", Records("later"));

    const kvtest::ProgramResult run = folder.RunProgram();

    EXPECT_EQ(Messages(run.output), u8"更新数据库失败，用户数据丢失!\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(folder.Applied(), "");
}

TEST(DorsaProgramTest, AReadOnlyProgramFolderRunsNoScriptAndSaysSo) {
    DorsaFolder folder;
    folder.MakeDatabase(Versioned("8.0"));
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "u_8.1.sql", Records("first"));
    const std::string before = DorsaFolder::Dump(folder.Database());
    // Declared after the folder, so it is destroyed first and the folder can be written again
    // before its own cleanup removes it.
    dorsatest::ReadOnlyFolder readOnly(folder.Path());
    if (!readOnly.Held()) GTEST_SKIP() << "no way to make a folder read-only here";

    const kvtest::ProgramResult run = folder.RunProgram();

    // The copy has to be written beside the database. Where that fails the run stops before the
    // first script, since a failed update could not be undone.
    EXPECT_EQ(Messages(run.output), u8"无法备份本地数据库，数据库未更新!\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(DorsaFolder::Dump(folder.Database()), before);
    EXPECT_TRUE(Gone(folder.Database() + ".bak"));
}

TEST(DorsaProgramTest, ADatabaseThatDoesNotOpenIsLeftAsItIs) {
    DorsaFolder folder;
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "u_9.0.sql", Records("nine"));
    // A directory at the database's path exists but cannot be opened as a database. Only the first
    // of the two messages for a missing file comes, and the directory is left in place.
    fs::create_directory(folder.Database());

    EXPECT_EQ(Messages(folder.RunProgram().output), u8"本地数据库打开失败，用户数据丢失\n");
    EXPECT_TRUE(fs::is_directory(folder.Database()));
}

// The link lies where update scripts are looked for, so the removal of the tree meets it. The link
// has to go and its target, outside the tree, has to stay.
TEST(DorsaProgramTest, TheTreeGoesWhileAFileALinkInItPointsToSurvives) {
    DorsaFolder folder;
    folder.MakeDatabase(Versioned("8.0"));
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.MakeFolder("update");
    std::ofstream(folder.Path() + "/precious.txt") << "keep";
    fs::create_symlink(folder.Path() + "/precious.txt",
                       folder.ScriptTree() + "/cms_client/update/precious.txt");

    folder.RunProgram();

    EXPECT_TRUE(Gone(folder.ScriptTree()));
    EXPECT_EQ(dorsatest::ReadWholeFile(folder.Path() + "/precious.txt"), "keep");
}
