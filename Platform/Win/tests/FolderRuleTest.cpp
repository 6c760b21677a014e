#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Win/Paths.h"
#include "Testing/Support/TempFolder.h"

namespace fs = std::filesystem;

TEST(FolderRule, MakesEveryMissingLevelOfAnAbsolutePath) {
    kvtest::TempFolder folder;
    const std::string path = folder.File("a/b/c.bmp");
    ASSERT_TRUE(kvwin::EnsureFolderOf(path.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.File("a/b")));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(kvwin::EnsureFolderOf(path.c_str()));  // already there
}

TEST(FolderRule, RootNeedsNothingAndOtherPathsFail) {
    EXPECT_TRUE(kvwin::EnsureFolderOf("/pic.bmp"));
    EXPECT_FALSE(kvwin::EnsureFolderOf(nullptr));
    EXPECT_FALSE(kvwin::EnsureFolderOf("pic.bmp"));
    EXPECT_FALSE(kvwin::EnsureFolderOf("a/pic.bmp"));
    kvtest::TempFolder folder;
    // A file where a folder should be.
    std::FILE* blocker = std::fopen(folder.File("x").c_str(), "w");
    std::fclose(blocker);
    EXPECT_FALSE(kvwin::EnsureFolderOf(folder.File("x/y.bmp").c_str()));
}

TEST(FolderRule, GbkNamesBecomeUtf8Paths) {
    kvtest::TempFolder folder;
    const std::string gbk = folder.Path() + "/" + "抓图" + "/p.bmp";  // a GBK literal
    ASSERT_TRUE(kvwin::EnsureFolderOf(gbk.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.Path() + "/" + u8"抓图"));
}
