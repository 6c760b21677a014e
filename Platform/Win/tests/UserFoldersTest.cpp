/*
 * Checks how the folder for pictures, videos or downloads is found and made. The fixture points
 * HOME and XDG_CONFIG_HOME into a temporary folder, so the real user's settings play no part.
 * Tests write a user-dirs.dirs there where they need one, then ask for the XDG folder, the
 * "tavrin" folder below it, or a setting with that default behind it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Platform/Win/UserFolders.h"
#include "Testing/Support/TempFolder.h"

namespace fs = std::filesystem;
using kvwin::UserFileKind;

namespace user_folders_test {

class UserFoldersTest : public ::testing::Test {
protected:
    // Replaces the whole file, so the entries of one case do not reach the next. The functions
    // must read it anew at each call for the table test to pass.
    void WriteUserDirs(const std::string& text) {
        fs::create_directories(home_.File("config"));
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before anything reads it.
        std::ofstream(home_.File("config/user-dirs.dirs")) << text;
    }
    // Must stay the first member: the two variables below take their values from it, and it is
    // destroyed after them.
    kvtest::TempFolder home_;
    kvtest::ScopedEnv homeEnv_{"HOME", home_.Path()};
    kvtest::ScopedEnv configEnv_{"XDG_CONFIG_HOME", home_.File("config")};
};

TEST_F(UserFoldersTest, UserDirsFileNamesTheFolderElseTheUsualOneBelowHome) {
    const std::string h = home_.Path();
    // The final '/' of "/srv/v/" is cut off. "$HOMEx" is another variable's name, so it must not
    // be read as $HOME followed by "x".
    struct Case {
        const char* file;
        UserFileKind kind;
        std::string expected;
    } cases[] = {
        {"", UserFileKind::kPictures, h + "/Pictures"},
        {"", UserFileKind::kVideos, h + "/Videos"},
        {"", UserFileKind::kDownloads, h + "/Downloads"},
        {u8"XDG_PICTURES_DIR=\"$HOME/图片\"\n", UserFileKind::kPictures, h + u8"/图片"},
        {"# comment\nXDG_VIDEOS_DIR=\"/srv/v/\"\n", UserFileKind::kVideos, "/srv/v"},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", UserFileKind::kDownloads, h},
        // Not for this kind, relative, or not quoted: the usual folder.
        {"XDG_VIDEOS_DIR=\"$HOME/V\"\n", UserFileKind::kPictures, h + "/Pictures"},
        {"XDG_PICTURES_DIR=\"rel/p\"\n", UserFileKind::kPictures, h + "/Pictures"},
        {"XDG_PICTURES_DIR=$HOME/p\n", UserFileKind::kPictures, h + "/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOMEx/p\"\n", UserFileKind::kPictures, h + "/Pictures"},
    };
    for (const Case& c : cases) {
        WriteUserDirs(c.file);
        EXPECT_EQ(kvwin::GetXdgUserDir(c.kind), c.expected) << c.file;
    }
}

TEST_F(UserFoldersTest, DefaultFolderIsMadePrivateOnFirstUseAndEndsWithASlash) {
    // Neither "Pictures" nor "tavrin" exists yet, so both levels are made here.
    const std::string folder = kvwin::DefaultFileFolder(UserFileKind::kPictures);
    EXPECT_EQ(folder, home_.File("Pictures/tavrin/"));
    struct stat st {};
    ASSERT_EQ(::stat(home_.File("Pictures/tavrin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(kvwin::DefaultFileFolder(UserFileKind::kPictures), folder) << "already there";
}

TEST_F(UserFoldersTest, DefaultFolderIsGbkText) {
    WriteUserDirs(u8"XDG_VIDEOS_DIR=\"$HOME/视频\"\n");
    EXPECT_EQ(kvwin::DefaultFileFolder(UserFileKind::kVideos),
              home_.Path() + "/" + "视频" + "/tavrin/");  // a GBK literal
    EXPECT_TRUE(fs::is_directory(home_.Path() + "/" + u8"视频" + "/tavrin"));
}

TEST_F(UserFoldersTest, NoFolderWhenItCannotBeNamedOrMade) {
    std::ofstream(home_.File("Downloads")) << "a file where the folder belongs";
    EXPECT_EQ(kvwin::DefaultFileFolder(UserFileKind::kDownloads), "");
    // No user-dirs.dirs has been written, so $HOME is the only source, and a relative one gives no
    // name.
    kvtest::ScopedEnv relative("HOME", "relative/home");
    EXPECT_EQ(kvwin::DefaultFileFolder(UserFileKind::kPictures), "");
    EXPECT_EQ(kvwin::FileFolderOrDefault("", UserFileKind::kPictures), "");
}

TEST_F(UserFoldersTest, SettingWinsOverTheDefault) {
    EXPECT_EQ(kvwin::FileFolderOrDefault("/mine/", UserFileKind::kVideos), "/mine/");
    // A setting must not cause the unused default folder to be made.
    EXPECT_FALSE(fs::exists(home_.File("Videos")));
    EXPECT_EQ(kvwin::FileFolderOrDefault("", UserFileKind::kVideos), home_.File("Videos/tavrin/"));
}

}  // namespace user_folders_test
