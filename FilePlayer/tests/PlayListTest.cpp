// The play list's items: sizes as shown, equal items, the find box's filter, the folder scan.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "FilePlayer/List/OpenFiles.h"
#include "FilePlayer/List/PlayList.h"
#include "Platform/Win/CodePage.h"

namespace spooletest {
namespace {

// FormatFileSize takes kilobytes and moves to the next unit by dividing by 1024, always with two
// decimals.
TEST(PlayListSizes, ShowAsKilobytesMegabytesAndGigabytes) {
    struct Case {
        float kb;
        const char* shown;
    };
    // 1536 / 1024 gives 1.50 MB. Minus one byte is about -0.00098 KB, which rounds to "-0.00 KB"
    // and keeps its sign. 1073741824 KB is 1024 GB, past the largest unit, and gives an empty
    // text.
    for (const Case& c : {Case{500, "500.00 KB"}, Case{2048, "2.00 MB"}, Case{3145728, "3.00 GB"},
                          Case{1536, "1.50 MB"}, Case{-1.0f / 1024, "-0.00 KB"},
                          Case{1073741824.0f, ""}}) {
        EXPECT_EQ(FormatFileSize(c.kb), c.shown) << c.kb;
    }
}

// Gives each test a temporary folder that is removed with dir_. The root has no slash at its end,
// so helpers and tests add one before a name.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
    }
    // The name may contain folders, which are created first because ofstream does not make them.
    void Touch(const std::string& name, size_t bytes = 10) {
        std::filesystem::create_directories(std::filesystem::path(root_ + "/" + name).parent_path());
        std::ofstream(root_ + "/" + name) << std::string(bytes, 'x');
    }
    QTemporaryDir dir_;
    std::string root_;
};

TEST_F(FolderTest, SizesAre64BitAndTheSameFileTwiceKeepsOneItem) {
    const std::string big = root_ + "/big.mp4";
    { std::ofstream(big) << ""; }
    // Only the length is set, so hardly any disk space is used. The LL suffix keeps the product,
    // 5368709120, from overflowing a 32-bit int. The stream above is closed by its block before
    // this call.
    ASSERT_EQ(::truncate(big.c_str(), 5LL * 1024 * 1024 * 1024), 0);  // sparse, 5 GB
    PlayList list;
    AddFile(list, big);
    AddFile(list, big);
    EXPECT_EQ(FormatFileSize(list[0].size), "5.00 GB");
    EXPECT_EQ(list[0].name, "big.mp4");
    RemoveDuplicateItems(list);
    EXPECT_EQ(list.size(), 1u);
    AddFile(list, root_ + "/missing.mp4");
    // A missing file still gets an item, and its size shows the same text as minus one byte does
    // in the sizes test.
    EXPECT_EQ(FormatFileSize(list[1].size), "-0.00 KB");
}

TEST_F(FolderTest, EqualItemsShareNameSizeAndPathButNotAnotherWholeKilobyte) {
    PlayItem a{"a.mp4", "/x/a.mp4", 10.2f, 0, 0};
    PlayItem b{"a.mp4", "/x/a.mp4", 10.9f, 0, 0};
    PlayItem c{"a.mp4", "/x/a.mp4", 11.0f, 0, 0};
    // The sizes 10.2 and 10.9 both count as 10 whole kilobytes, so a, b and the second a are
    // equal, while c with 11 stays apart. Two items remain.
    PlayList list{a, c, b, a};
    RemoveDuplicateItems(list);
    ASSERT_EQ(list.size(), 2u);
    // Removal uses the same equality: whichever of the equal items was kept goes, and c stays.
    RemoveItem(list, a);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].size, 11.0f);
}

TEST_F(FolderTest, AFolderListsEveryFileBelowItAndFollowsNoFolderLinkNorTakesAPipe) {
    Touch("one.mp4");
    Touch("sub/two.avi");
    Touch("sub/deeper/notes.txt");
    Touch(u8"天空.mp4");
    // This link leads back to the root, so a scan that followed folder links would list the same
    // files again and again.
    ASSERT_EQ(::symlink(root_.c_str(), (root_ + "/sub/loop").c_str()), 0);
    // A link to a regular file does count as a file and appears under its own name.
    ASSERT_EQ(::symlink((root_ + "/one.mp4").c_str(), (root_ + "/link.mp4").c_str()), 0);
    // A pipe and a link to it are no recordings.
    ASSERT_EQ(::mkfifo((root_ + "/sub/pipe.mp4").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((root_ + "/sub/pipe.mp4").c_str(), (root_ + "/piped.mp4").c_str()), 0);
    std::string gbkRoot;
    // The folder scan works with paths in the ANSI code page, so the UTF-8 root is converted first
    // and the names are converted back before they are compared.
    ASSERT_TRUE(kvwin::Utf8ToAnsi(root_, gbkRoot));
    PlayList list;
    AddFolderFiles(gbkRoot, list);
    std::vector<std::string> names;
    for (const PlayItem& item : list) names.push_back(kvwin::AnsiToUtf8Lossy(item.name));
    // A folder scan has no fixed order. Sorting by bytes puts the Chinese name after the ASCII
    // ones.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.mp4", "notes.txt", "one.mp4", "two.avi",
                                               u8"天空.mp4"}));
    // rfind with start 0 can match only at the beginning, so this checks that each path starts
    // with the scanned root.
    for (const PlayItem& item : list) EXPECT_EQ(item.path.rfind(gbkRoot, 0), 0u) << item.path;
}

TEST(PlayListFilter, OnlyTheNameBeforeItsFirstDotIsSearched) {
    // This is the program-wide list that FilterList searches. It is emptied at the end so that
    // later tests do not find these items.
    PlayList& list = GetPlayList();
    list = {PlayItem{"2024.01.05_cam1.mp4", "/rec/2024.01.05_cam1.mp4", 1, 0, 0},
            PlayItem{"cam2.mp4", "/2024/cam2.mp4", 1, 0, 0},
            PlayItem{"noext", "/rec/noext", 1, 0, 0}};
    EXPECT_EQ(FilterList("2024").size(), 1u);
    EXPECT_TRUE(FilterList("cam1").empty());
    EXPECT_EQ(FilterList("cam").size(), 1u);
    EXPECT_EQ(FilterList("").size(), 3u);
    // Unlike the extension check, the search does tell upper case from lower.
    EXPECT_TRUE(FilterList("CAM2").empty());
    list.clear();
}

TEST(PlayListExtensions, AreComparedWithoutRegardToCase) {
    for (const char* path : {"/a/clip.mp4", "/a/CLIP.MP4", "/a/x.Avi"}) EXPECT_TRUE(IsPlayableExtension(path)) << path;
    // A dot in a folder name is no extension, and one that merely begins with mp4 does not count.
    for (const char* path : {"/a/clip", "/a.mp4/clip", "/a/b.txt", "/a/b.mp4x"})
        EXPECT_FALSE(IsPlayableExtension(path)) << path;
}

}  // namespace
}  // namespace spooletest
