/*
 * Checks how the folders for files are made, using real temporary folders. EnsureFolderOf and
 * MakeSureDirectoryPathExists make the levels in front of a path's last '/', while the user folder
 * functions pick a base from an XDG variable or $HOME and make a "tavrin" folder below it. The
 * table kUserFolders runs the same checks over the config, cache and state functions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "Platform/Win/Paths.h"
#include "Testing/Support/TempFolder.h"

namespace fs = std::filesystem;

TEST(FolderRule, MakesEveryMissingLevelOfAnAbsolutePath) {
    kvtest::TempFolder folder;
    const std::string path = folder.File("a/b/c.bmp");
    ASSERT_TRUE(kvwin::EnsureFolderOf(path.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.File("a/b")));
    // Only the folders are made; the last part of the path is left to whoever writes the file.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(kvwin::EnsureFolderOf(path.c_str()));  // already there
}

TEST(FolderRule, RootNeedsNothingAndOtherPathsFail) {
    // A file directly below '/' has no level to make, so this succeeds without touching the disk.
    EXPECT_TRUE(kvwin::EnsureFolderOf("/pic.bmp"));
    EXPECT_FALSE(kvwin::EnsureFolderOf(nullptr));
    EXPECT_FALSE(kvwin::EnsureFolderOf("pic.bmp"));
    EXPECT_FALSE(kvwin::EnsureFolderOf("a/pic.bmp"));
    kvtest::TempFolder folder;
    // A file where a folder should be.
    std::FILE* blocker = std::fopen(folder.File("x").c_str(), "w");
    std::fclose(blocker);
    // "x" exists but is not a folder, so existence alone must not count as success.
    EXPECT_FALSE(kvwin::EnsureFolderOf(folder.File("x/y.bmp").c_str()));
}

TEST(FolderRule, GbkNamesBecomeUtf8Paths) {
    kvtest::TempFolder folder;
    // The two characters take 4 bytes in GBK and 6 in UTF-8. Passed on unconverted, they would
    // make a folder under another name than the one checked below.
    const std::string gbk = folder.Path() + "/" + "抓图" + "/p.bmp";  // a GBK literal
    ASSERT_TRUE(kvwin::EnsureFolderOf(gbk.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.Path() + "/" + u8"抓图"));
}

TEST(FolderRule, MakeSureDirectoryPathExistsMakesTheFolderUpToTheLastSlash) {
    kvtest::TempFolder folder;
    EXPECT_NE(MakeSureDirectoryPathExists(folder.File("cache/cam1/").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(folder.File("cache/cam1")));
    // The last part of a path without the trailing '/' is a file name.
    EXPECT_NE(MakeSureDirectoryPathExists(folder.File("other/file.ps").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(folder.File("other")));
    EXPECT_FALSE(fs::exists(folder.File("other/file.ps")));
    EXPECT_EQ(MakeSureDirectoryPathExists(nullptr), 0);
    EXPECT_EQ(MakeSureDirectoryPathExists("relative/"), 0);
}

TEST(FolderRule, UserCacheFolderFollowsXdgCacheHomeElseHome) {
    kvtest::TempFolder folder;
    {
        kvtest::ScopedEnv xdg("XDG_CACHE_HOME", folder.File("xdg"));
        EXPECT_EQ(kvwin::GetUserCacheFolder(), folder.File("xdg/tavrin"));
        // perms::all covers the nine permission bits, so equality with owner_all means 0700.
        EXPECT_EQ(fs::status(folder.File("xdg/tavrin")).permissions() & fs::perms::all,
                  fs::perms::owner_all);
    }
    // An empty variable counts as unset, so $HOME decides. Its folder does not exist yet either,
    // so every level below the temporary folder has to be made.
    kvtest::ScopedEnv xdg("XDG_CACHE_HOME", "");
    kvtest::ScopedEnv home("HOME", folder.File("home"));
    EXPECT_EQ(kvwin::GetUserCacheFolder(), folder.File("home/.cache/tavrin"));
    EXPECT_TRUE(fs::is_directory(folder.File("home/.cache/tavrin")));
}

namespace folder_rule_test {

// One row per function: the variable it follows, the function, and the path it must give below the
// temporary folder when $HOME is that folder's "home".
struct UserFolderCase {
    const char* variable;
    std::string (*folder)();
    const char* underHome;
};

const UserFolderCase kUserFolders[] = {
    {"XDG_CONFIG_HOME", kvwin::GetUserConfigFolder, "home/.config/tavrin"},
    {"XDG_CACHE_HOME", kvwin::GetUserCacheFolder, "home/.cache/tavrin"},
    {"XDG_STATE_HOME", kvwin::GetUserStateFolder, "home/.local/state/tavrin"},
};

}  // namespace folder_rule_test

TEST(FolderRule, EachUserFolderFollowsItsXdgVariableElseHome) {
    for (const auto& c : folder_rule_test::kUserFolders) {
        // A fresh folder for each row, so that what one function made cannot satisfy the check of
        // the next.
        kvtest::TempFolder folder;
        {
            kvtest::ScopedEnv xdg(c.variable, folder.File("xdg"));
            EXPECT_EQ(c.folder(), folder.File("xdg/tavrin")) << c.variable;
            EXPECT_EQ(fs::status(folder.File("xdg/tavrin")).permissions() & fs::perms::all,
                      fs::perms::owner_all)
                << c.variable;
        }
        kvtest::ScopedEnv xdg(c.variable, "");
        kvtest::ScopedEnv home("HOME", folder.File("home"));
        EXPECT_EQ(c.folder(), folder.File(c.underHome)) << c.variable;
    }
}

// A relative value would put the user's files below whatever folder the client started in.
TEST(FolderRule, RelativeXdgValuesAndHomeArePassedOver) {
    kvtest::TempFolder folder;
    kvtest::ScopedEnv home("HOME", folder.File("home"));
    for (const auto& c : folder_rule_test::kUserFolders) {
        kvtest::ScopedEnv relative(c.variable, "relative");
        EXPECT_EQ(c.folder(), folder.File(c.underHome)) << c.variable;
    }
    // With neither a usable variable nor a usable $HOME the result is empty, and nothing may
    // appear below the current folder.
    kvtest::ScopedEnv relativeHome("HOME", "relative");
    kvtest::ScopedEnv noState("XDG_STATE_HOME", "");
    EXPECT_EQ(kvwin::GetUserStateFolder(), "");
    EXPECT_FALSE(fs::exists("relative"));
}
