// The download list's computed texts and the rules that name and place its files.
#include <gtest/gtest.h>

#include <fstream>

#include "Business/tests/support/FakeBusiness.h"
#include "Testing/Support/TempFolder.h"
#include "plugins/Kelda/Download/DownloadFile.h"
#include "plugins/Kelda/Download/DownloadFolderSetting.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/Download/DownloadTexts.h"

namespace download_texts_test {

using namespace kelda;

// The unit changes at powers of 1024: 1023 is still bytes, 1024 becomes 1.00KB/s. G is the largest
// unit, so 5 << 40 bytes reads as 5120.00G/s, and zero gives an empty text.
TEST(DownloadTextsTest, SpeedsAndRemainingTimesReadAsTheOperatorSeesThem) {
    const std::pair<uint64_t, const char*> speeds[] = {
        {0, ""},
        {1023, "1023B/s"},
        {1024, "1.00KB/s"},
        {1048576, "1.00M/s"},
        {1073741824, "1.00G/s"},
        {uint64_t{5} << 40, "5120.00G/s"}};
    for (const auto& s : speeds) EXPECT_EQ(FormatDownloadSpeed(s.first), s.second) << s.first;
    // Parts that are zero are left out: 90061 is 86400 + 3600 + 60 + 1 and shows four parts, while
    // three days and 60 seconds show no hours and no seconds.
    const std::pair<uint64_t, const char*> times[] = {
        {0, ""}, {90061, "1天1时1分1秒"}, {3600, "1时"}, {59, "59秒"}, {86400 * 3 + 60, "3天1分"}};
    for (const auto& t : times) EXPECT_EQ(FormatRemainingTime(t.first), t.second) << t.first;
    // A running download stays between 0.10% and 95.00%, so 99.9 is held at the upper end and 0.0
    // at the lower. Values between are rounded to two decimals.
    EXPECT_EQ(FormatRunningProgress(99.9), "95.00%");
    EXPECT_EQ(FormatRunningProgress(0.0), "0.10%");
    EXPECT_EQ(FormatRunningProgress(12.345), "12.35%");
}

TEST(DownloadTextsTest, AFileNameIsFolderCameraAndTheTwoTimes) {
    const HLV_DATA_TYPE::HLV_TIME start{2015, 3, 7, 8, 5, 9, 0};
    const HLV_DATA_TYPE::HLV_TIME end{2015, 3, 7, 9, 0, 0, 0};
    // Each time becomes fourteen digits with zeros filled in, so 8:05:09 is written 080509.
    EXPECT_EQ(DownloadFileName("/data/rec", "门口", start, end),
              "/data/rec/门口_20150307080509_20150307090000.mp4");
    // The slash, the tab and the 0x7f byte each become an underscore. The literal is split before
    // "d" because "\x7fd" would read d as one more hex digit.
    EXPECT_EQ(FileNamePart("a/b\tc\x7f" "d"), "a_b_c_d");
    EXPECT_EQ(FileNamePart("门口"), "门口") << "GBK's trailing bytes are never taken for '/'";
}

TEST(DownloadTextsTest, ADownloadFileNameIsCameraAndTwoTimes) {
    // The camera part may be empty and a number may follow the second time, but an underscore with
    // no digits after it is refused. Both times need fourteen digits: 2015030708050 has thirteen
    // and fails.
    const std::pair<const char*, bool> names[] = {
        {"/rec/门口_20150307080509_20150307090000.mp4", true},
        {"/rec/门口_20150307080509_20150307090000_12.mp4", true},
        {"/rec/_20150307080509_20150307090000.mp4", true},
        {"/rec/a.mp4", false},
        {"/rec/notes.txt", false},
        {"/rec/门口_20150307080509_20150307090000.txt", false},
        {"/rec/门口_2015030708050_20150307090000.mp4", false},
        {"/rec/门口-20150307080509-20150307090000.mp4", false},
        {"/rec/门口_20150307090000.mp4", false},
        {"/rec/门口_20150307080509_20150307090000_.mp4", false},
        {".mp4", false},
    };
    for (const auto& [name, download] : names) EXPECT_EQ(IsDownloadFileName(name), download) << name;
}

TEST(DownloadTextsTest, FoldersAreMadeAbsoluteOnlyAndWithinTheLimit) {
    kvtest::TempFolder root;
    std::string folder;
    // The missing folders on the way are made too, and the result comes back without its trailing
    // slash.
    EXPECT_TRUE(PrepareFolder(root.Path() + "/a/b/c/", &folder));
    EXPECT_EQ(folder, root.Path() + "/a/b/c");
    EXPECT_EQ(KindOfPath(folder), PathKind::kFolder);
    // An empty path, a relative one and one a single byte over kMaxPathBytes are refused, and the
    // caller's string keeps its old value.
    for (const std::string& bad :
         {std::string(), std::string("rel/x"), "/" + std::string(kMaxPathBytes, 'x')}) {
        std::string untouched = "u";
        EXPECT_FALSE(PrepareFolder(bad, &untouched)) << bad;
        EXPECT_EQ(untouched, "u");
    }
    const std::string name = root.File("x.mp4");
    std::string free;
    ASSERT_TRUE(FirstFreeFileName(name, &free));
    EXPECT_EQ(free, name);
    // The unnamed stream closes at the end of its statement, so the file is there before the next
    // lookup. With x.mp4 and x_1.mp4 taken, x_2.mp4 is the first free name.
    std::ofstream(name) << "1";
    std::ofstream(root.File("x_1.mp4")) << "2";
    ASSERT_TRUE(FirstFreeFileName(name, &free));
    EXPECT_EQ(free, root.File("x_2.mp4"));
    EXPECT_FALSE(FirstFreeFileName("/" + std::string(kMaxPathBytes, 'y') + ".mp4", &free));
}

TEST(DownloadTextsTest, OnlyARegularFileIsRemoved) {
    kvtest::TempFolder root;
    std::ofstream(root.File("f.mp4")) << "x";
    EXPECT_FALSE(RemoveRegularFile(root.Path())) << "a folder stays";
    EXPECT_TRUE(RemoveRegularFile(root.File("f.mp4")));
    EXPECT_EQ(KindOfPath(root.File("f.mp4")), PathKind::kMissing);
    // The file is gone by now and its folder is still found; a path that is itself a folder gives
    // back that folder.
    EXPECT_EQ(FolderOfPath(root.File("f.mp4")), root.Path());
    EXPECT_EQ(FolderOfPath(root.Path()), root.Path());
}

// Sizes past 2 GiB and counts past 4 GiB stay whole: the remaining time and the share come
// out right.
TEST(DownloadTextsTest, TheSampleCountsInSixtyFourBits) {
    kvtest::TempFolder root;
    const int64_t size = int64_t{3} * 1024 * 1024 * 1024 * 2;  // 6 GiB
    // 5 GiB of the 6 GiB count as already there, which is where the 83.33 percent comes from.
    DownloadFile file(root.File("big.mp4"), int64_t{5} << 30, size, 0);
    ASSERT_TRUE(file.Write("abcd", 4, 2000));
    const DownloadSample first = file.Sample(7);
    EXPECT_EQ(first.writer, 7);
    // Four bytes over the 2000 ms since the start time 0 make 2 bytes per second. The remaining
    // 1073741820 bytes then take 536870910 seconds.
    EXPECT_EQ(first.speed, 2u);
    EXPECT_EQ(first.remaining, static_cast<uint64_t>((size - (int64_t{5} << 30) - 4) / 2));
    EXPECT_NEAR(first.progress, 83.33, 0.01);
    // Nothing was written since the first sample, so the speed is 0, and the remaining time is
    // given as 0 where a division by the speed would have no answer.
    const DownloadSample stalled = file.Sample(7);
    EXPECT_EQ(stalled.speed, 0u);
    EXPECT_EQ(stalled.remaining, 0u);
}

TEST(DownloadTextsTest, TheSettingsDownloadFolderIsEmptyWhenUnset) {
    FakeBusiness business;
    // No business at all and a business without the setting both read as an empty folder.
    EXPECT_EQ(DownloadFolderSetting(nullptr), "");
    EXPECT_EQ(DownloadFolderSetting(&business), "");
    KvDOMAIN::Cavel setting;
    std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", "/data/rec");
    business.Cavels[6] = setting;
    EXPECT_EQ(DownloadFolderSetting(&business), "/data/rec");
}

}  // namespace download_texts_test
