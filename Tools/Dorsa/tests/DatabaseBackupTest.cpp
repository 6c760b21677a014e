/*
 * Checks the copy taken of a database: its mode, its removal after a restore, and a link already
 * standing at its path. Bytes and modes are all that is compared, so plain text stands in for
 * SQLite content.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "Testing/Support/TempFolder.h"
#include "Tools/Dorsa/DatabaseBackup.h"
#include "Tools/Dorsa/tests/DorsaFolder.h"

namespace {

mode_t ModeOf(const std::string& path) {
    // Zeroed first, so a failed stat gives mode 0, which matches neither 0600 nor 0644.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace

TEST(DatabaseBackupTest, TheCopyIsTheUsersAloneAndRestoresTheDatabaseWithItsMode) {
    kvtest::TempFolder folder;
    const std::string db = folder.File("cms_client.db");
    std::ofstream(db) << "before";
    chmod(db.c_str(), 0644);

    DatabaseBackup backup(db);
    ASSERT_TRUE(backup.Take());
    EXPECT_EQ(ModeOf(backup.Path()), 0600u);
    // Thirteen bytes over six: a restore that wrote without truncating would leave a tail behind
    // "before".
    std::ofstream(db) << "after, longer";
    ASSERT_TRUE(backup.Restore());

    EXPECT_EQ(dorsatest::ReadWholeFile(db), "before");
    EXPECT_EQ(ModeOf(db), 0644u);
    EXPECT_FALSE(kvtest::FileExists(backup.Path()));
}

TEST(DatabaseBackupTest, ALinkInThePlaceOfTheCopyIsNotWrittenThrough) {
    kvtest::TempFolder folder;
    const std::string db = folder.File("cms_client.db");
    std::ofstream(db) << "data";
    std::ofstream(folder.File("other")) << "other";
    symlink(folder.File("other").c_str(), (db + ".bak").c_str());

    DatabaseBackup backup(db);
    ASSERT_TRUE(backup.Take());
    EXPECT_EQ(dorsatest::ReadWholeFile(folder.File("other")), "other");
    EXPECT_EQ(dorsatest::ReadWholeFile(backup.Path()), "data");
}
