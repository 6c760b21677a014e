/*
 * Checks which paths EnsureFolderOf accepts, and that it makes the folders above a file but not
 * the file itself. Whatever has to exist on disk lives in a TempFolder of the test's own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Players/Vidra/FolderRule.h"
#include "Players/Vidra/tests/MediaFixture.h"

namespace fs = std::filesystem;

TEST(FolderRule, MakesEveryMissingLevelOfAnAbsolutePath) {
    vidratest::TempFolder folder;
    const std::string path = folder.File("a/b/c.bmp");
    ASSERT_TRUE(EnsureFolderOf(path.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.File("a/b")));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(EnsureFolderOf(path.c_str()));  // already there
}

TEST(FolderRule, RootNeedsNothingAndOtherPathsFail) {
    // The only folder above this file is the root, which exists, so there is nothing to make.
    EXPECT_TRUE(EnsureFolderOf("/pic.bmp"));
    EXPECT_FALSE(EnsureFolderOf(nullptr));
    EXPECT_FALSE(EnsureFolderOf("pic.bmp"));
    EXPECT_FALSE(EnsureFolderOf("a/pic.bmp"));
    vidratest::TempFolder folder;
    // A file where a folder should be.
    std::FILE* blocker = std::fopen(folder.File("x").c_str(), "w");
    // Leaves x as an empty regular file, so x/y.bmp asks for a folder where none can be made.
    std::fclose(blocker);
    EXPECT_FALSE(EnsureFolderOf(folder.File("x/y.bmp").c_str()));
}

TEST(FolderRule, GbkNamesBecomeUtf8Paths) {
    vidratest::TempFolder folder;
    const std::string gbk = folder.Path() + "/" + "抓图" + "/p.bmp";  // a GBK literal
    ASSERT_TRUE(EnsureFolderOf(gbk.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.Path() + "/" + u8"抓图"));
}
