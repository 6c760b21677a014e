/*
 * Checks the listing of scripts and the removal of the script tree on real files in a temporary
 * folder. Links are tried both as entries and as the root of the tree, because the removal must
 * delete the link and never follow it. Removal is checked by the status of the path itself, since
 * a link left dangling would otherwise pass for gone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Testing/Support/TempFolder.h"
#include "Tools/Dorsa/ScriptFolder.h"

namespace fs = std::filesystem;

TEST(ScriptFolderTest, ListsSqlFilesInNameOrder) {
    kvtest::TempFolder folder;
    for (const char* name : {"c.sql", "a.sql", "b.txt", "B.sql"})
        std::ofstream(folder.File(name)) << "";
    // A directory with a script's ending must not be listed.
    fs::create_directory(folder.File("d.sql"));
    // Byte order, not alphabetical: "B" is 0x42 and sorts before "a", 0x61.
    const std::vector<std::string> expected = {"B.sql", "a.sql", "c.sql"};
    EXPECT_EQ(ListSqlFiles(folder.Path()), expected);
}

TEST(ScriptFolderTest, RemovesLinksInTheTreeButNotWhatTheyPointTo) {
    kvtest::TempFolder folder;
    fs::create_directories(folder.File("keep/inner"));
    std::ofstream(folder.File("keep/inner/data.txt")) << "mine";
    fs::create_directories(folder.File("db_script/cms_client/update"));
    std::ofstream(folder.File("db_script/cms_client/update/u_9.sql")) << "select 1;";
    // A removal that went into this link would delete data.txt in the linked folder.
    fs::create_symlink(folder.File("keep"), folder.File("db_script/cms_client/linked"));
    fs::create_symlink(folder.File("keep/inner/data.txt"), folder.File("db_script/file"));

    EXPECT_TRUE(DeleteFolderTree(folder.File("db_script")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.File("db_script"))));
    EXPECT_TRUE(fs::exists(folder.File("keep/inner/data.txt")));
}

TEST(ScriptFolderTest, RemovesATreeThatIsALinkAsALink) {
    kvtest::TempFolder folder;
    fs::create_directories(folder.File("elsewhere/cms_client"));
    std::ofstream(folder.File("elsewhere/cms_client/x.sql")) << "";
    fs::create_directory_symlink(folder.File("elsewhere"), folder.File("db_script"));

    EXPECT_TRUE(DeleteFolderTree(folder.File("db_script")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.File("db_script"))));
    EXPECT_TRUE(fs::exists(folder.File("elsewhere/cms_client/x.sql")));
}

// No tree is already the wanted end state, so it reports true.
TEST(ScriptFolderTest, AMissingTreeIsNoFailure) {
    kvtest::TempFolder folder;
    EXPECT_TRUE(DeleteFolderTree(folder.File("db_script")));
}
