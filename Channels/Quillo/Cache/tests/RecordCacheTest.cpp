// The record cache on real files below a temporary user cache folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Channels/Quillo/Cache/RecordCacheList.h"
#include "Testing/Support/FileSizeLimit.h"
#include "Testing/Support/TempFolder.h"

namespace record_cache_test {

namespace fs = std::filesystem;

// A missing folder counts as empty instead of throwing. The names are sorted because
// directory_iterator gives no fixed order; a test can then take names[0] as the earliest file,
// since the names follow the time.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Byte i is (i * 31 + seed) mod 256, so seed 1 gives 1, 32, 63 and so on. The values repeat only
// after 256 bytes, so a dropped, doubled or swapped piece shows up in a comparison.
std::string Pattern(size_t n, int seed) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 31 + seed) & 0xff);
    return bytes;
}

// Everything the cache gives back now, block by block.
std::string ReadAll(CRecordCacheList& cache) {
    std::string out;
    std::vector<char> block(65536);
    for (;;) {
        int len = -1;
        // Any result but 0 ends the loop, and 3 only means that the reader has caught up. The text
        // is therefore complete only if nobody writes meanwhile.
        const int result = cache.Read(block.data(), &len);
        if (result != 0 || len <= 0) return out;
        EXPECT_LE(len, 65536);
        out.append(block.data(), static_cast<size_t>(len));
    }
}

class RecordCacheTest : public ::testing::Test {
protected:
    RecordCacheTest() : xdg_("XDG_CACHE_HOME", home_.Path()) {}
    // The path is spelled out here, so Folder() and the files on disk are checked against
    // something the cache did not supply.
    std::string CameraFolder(const std::string& id) const {
        return home_.File("tavrin/RecordCache/" + id);
    }

    // Must stay declared before xdg_: members are built in this order, and xdg_ takes its value
    // from home_.Path().
    kvtest::TempFolder home_;
    kvtest::ScopedEnv xdg_;
};

TEST_F(RecordCacheTest, OnlyPlainCameraIdsNameAFolder) {
    struct Case {
        const char* id;
        int result;
    };
    // The length limit is tested from both sides: 32 characters pass, 33 do not.
    const std::string longest(32, 'a');
    const std::string tooLong(33, 'a');
    for (const Case c :
         {Case{"34020000001310000001", 1}, Case{longest.c_str(), 1}, Case{"Cam9z", 1},
          Case{"../x", 0}, Case{"..", 0}, Case{"a/b", 0}, Case{"a b", 0}, Case{"", 0},
          Case{nullptr, 0}, Case{tooLong.c_str(), 0}, Case{"cam\n1", 0}, Case{"\xb2\xe2", 0}}) {
        SCOPED_TRACE(c.id ? c.id : "null");
        // A new cache for each case, so that an id accepted earlier cannot lend its folder to the
        // AddFile of a refused one.
        CRecordCacheList cache;
        // Accepted ids leave nothing on disk here either: the check for the RecordCache folder
        // after the loop covers them too.
        EXPECT_EQ(cache.SetFolder(c.id), c.result);
        if (c.result == 1) {
            EXPECT_EQ(cache.Folder(), CameraFolder(c.id));
        } else {
            EXPECT_EQ(cache.AddFile(), -1);
        }
    }
    // A refused id made nothing: not even the RecordCache folder.
    EXPECT_FALSE(fs::exists(home_.File("tavrin/RecordCache")));
    EXPECT_FALSE(fs::exists(home_.File("x")));
}

TEST_F(RecordCacheTest, FilesAreNamedAfterTheLocalTimeAndNeverShared) {
    CRecordCacheList first;
    CRecordCacheList second;  // another channel of the same camera, opened at once
    ASSERT_EQ(first.SetFolder("cam1"), 1);
    ASSERT_EQ(second.SetFolder("cam1"), 1);
    ASSERT_EQ(first.AddFile(), 0);
    ASSERT_EQ(second.AddFile(), 0);
    const std::vector<std::string> names = FilesIn(CameraFolder("cam1"));
    // One file here would mean that the second cache had taken over the first one's name.
    ASSERT_EQ(names.size(), 2u);
    const std::regex pattern(R"(\d{8}_\d{9}\.ps)");
    for (const std::string& name : names) EXPECT_TRUE(std::regex_match(name, pattern)) << name;

    ASSERT_EQ(first.Write("first", 5), 0);
    ASSERT_EQ(second.Write("second", 6), 0);
    EXPECT_EQ(ReadAll(first), "first");
    EXPECT_EQ(ReadAll(second), "second");
}

TEST_F(RecordCacheTest, TheReaderSeesEveryByteWrittenAndWaitsWhenCaughtUp) {
    CRecordCacheList cache;
    ASSERT_EQ(cache.SetFolder("cam1"), 1);
    ASSERT_EQ(cache.AddFile(), 0);
    std::vector<char> block(65536);
    int len = -1;
    // Result 3 with length 0 means "nothing new yet", not a failure; the same cache reads on
    // normally after the next write.
    EXPECT_EQ(cache.Read(block.data(), &len), 3);  // nothing written yet
    EXPECT_EQ(len, 0);

    const std::string data = Pattern(150000, 1);
    ASSERT_EQ(cache.Write(data.data(), 1000), 0);
    EXPECT_EQ(cache.Backlog(), 1000);
    ASSERT_EQ(cache.Read(block.data(), &len), 0);
    EXPECT_EQ(std::string(block.data(), static_cast<size_t>(len)), data.substr(0, 1000));
    EXPECT_EQ(cache.Read(block.data(), &len), 3);
    EXPECT_EQ(cache.Backlog(), 0);

    ASSERT_EQ(cache.Write(data.data() + 1000, static_cast<int>(data.size()) - 1000), 0);
    EXPECT_EQ(cache.Backlog(), 149000);
    ASSERT_EQ(cache.Read(block.data(), &len), 0);
    EXPECT_EQ(len, 65536);  // at most 64 KiB a read
    EXPECT_EQ(cache.Backlog(), 149000 - 65536);
    // ReadAll has its own buffer, so the 65536 bytes in block are still intact here. The three
    // parts are 1000, 65536 and the remaining 83464 bytes, 150000 in all.
    EXPECT_EQ(data.substr(0, 1000) + std::string(block.data(), 65536) + ReadAll(cache), data);
    EXPECT_EQ(cache.WrittenTotal(), 150000);
    EXPECT_EQ(cache.ReadTotal(), 150000);
}

TEST_F(RecordCacheTest, APacketCrossingTheLimitIsWrittenWholeThenTheNextFileStarts) {
    CRecordCacheList cache(1000);
    ASSERT_EQ(cache.SetFolder("cam1"), 1);
    ASSERT_EQ(cache.AddFile(), 0);
    const std::string data = Pattern(2500, 2);
    ASSERT_EQ(cache.Write(data.data(), 900), 0);
    ASSERT_EQ(cache.Write(data.data() + 900, 300), 0);  // 1200 bytes: full
    // The next file is made within the Write that fills the current one, not by the packet after
    // it: 900 + 300 passes the limit of 1000, and two files exist at once.
    EXPECT_EQ(cache.FileCount(), 2u);
    std::vector<std::string> names = FilesIn(CameraFolder("cam1"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(fs::file_size(CameraFolder("cam1") + "/" + names[0]), 1200u);
    ASSERT_EQ(cache.Write(data.data() + 1200, 1300), 0);  // the second file, full at once
    EXPECT_EQ(cache.FileCount(), 3u);
    // The backlog spans files: 1200 bytes in the first, 1300 in the second, none in the third.
    EXPECT_EQ(cache.Backlog(), 2500);

    // Each file read to its end leaves the disk and the reader moves on.
    EXPECT_EQ(ReadAll(cache), data);
    // The file being written stays even when the reader has caught up with it.
    EXPECT_EQ(cache.FileCount(), 1u);
    EXPECT_EQ(FilesIn(CameraFolder("cam1")).size(), 1u);
    EXPECT_EQ(cache.Backlog(), 0);
    // WrittenTotal is no lifetime sum: 2500 bytes went in, yet it is back at 0 once the full files
    // are gone.
    EXPECT_EQ(cache.WrittenTotal(), 0);  // the third file holds nothing yet
}

TEST_F(RecordCacheTest, AWriterAndAReaderOnTwoThreadsAgreeOnEveryByte) {
    CRecordCacheList cache(100000);  // several files
    ASSERT_EQ(cache.SetFolder("cam1"), 1);
    ASSERT_EQ(cache.AddFile(), 0);
    // Packets of 1316 bytes fill a file after 76 writes (100016 bytes), so the data spans ten
    // files. The size is no multiple of 1316: the last packet has 1159 bytes and tests the short
    // end.
    const std::string data = Pattern(1000003, 3);
    std::thread writer([&] {
        for (size_t at = 0; at < data.size(); at += 1316) {
            const int n = static_cast<int>(std::min<size_t>(1316, data.size() - at));
            // A failed ASSERT leaves only this lambda, so the writer stops early and the reading
            // loop below runs into its deadline.
            ASSERT_EQ(cache.Write(data.data() + at, n), 0);
        }
    });
    std::string got;
    std::vector<char> block(65536);
    // Without a deadline a single lost byte would keep the loop waiting forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop counts bytes and does not use ReadAll, which would stop the first time the reader
    // overtakes the writer.
    while (got.size() < data.size() && std::chrono::steady_clock::now() < deadline) {
        int len = 0;
        if (cache.Read(block.data(), &len) == 0)
            got.append(block.data(), static_cast<size_t>(len));
        else
            std::this_thread::yield();
    }
    writer.join();
    // Compared with == inside EXPECT_TRUE so that a failure prints the length reached, not two
    // strings of a million bytes.
    EXPECT_TRUE(got == data) << got.size();
    EXPECT_EQ(cache.Backlog(), 0);
}

TEST_F(RecordCacheTest, DestructionDeletesItsFilesThenItsFolderAndNothingElse) {
    {
        CRecordCacheList cache(1000);
        ASSERT_EQ(cache.SetFolder("cam1"), 1);
        ASSERT_EQ(cache.AddFile(), 0);
        const std::string data = Pattern(3000, 4);
        ASSERT_EQ(cache.Write(data.data(), 3000), 0);
        ASSERT_EQ(cache.Write(data.data(), 3000), 0);
        // Each packet of 3000 bytes exceeds the limit of 1000 and fills a file by itself: two full
        // files and the empty one that follows.
        EXPECT_EQ(FilesIn(CameraFolder("cam1")).size(), 3u);
    }
    EXPECT_FALSE(fs::exists(CameraFolder("cam1")));
    EXPECT_TRUE(fs::is_directory(home_.File("tavrin/RecordCache")));

    // Another file in the folder (another channel's, or the user's) stays, and so does the
    // folder that holds it.
    fs::create_directories(CameraFolder("cam2"));
    std::ofstream(CameraFolder("cam2") + "/keep.ps") << "keep";
    {
        CRecordCacheList cache;
        ASSERT_EQ(cache.SetFolder("cam2"), 1);
        ASSERT_EQ(cache.AddFile(), 0);
        ASSERT_EQ(cache.Write("x", 1), 0);
    }
    // The file left has the same .ps extension as the cache's own, so the clean-up must go by the
    // files it made, not by their extension.
    EXPECT_EQ(FilesIn(CameraFolder("cam2")), std::vector<std::string>{"keep.ps"});
}

TEST_F(RecordCacheTest, AFullDiskIsReportedAndARefusedPacketLeavesNothingBehind) {
    CRecordCacheList cache;
    ASSERT_EQ(cache.SetFolder("cam1"), 1);
    ASSERT_EQ(cache.AddFile(), 0);
    const std::string data = Pattern(1600, 5);
    {
        // Plays the full disk: no file grows past 1000 bytes while this object lives. The refused
        // packet must be cut back to 600 bytes, or the next 400 would not fit.
        kvtest::FileSizeLimit limit(1000);
        EXPECT_EQ(cache.Write(data.data(), 600), 0);
        EXPECT_EQ(cache.Write(data.data() + 600, 600), -1);  // 400 of them reached the disk
        EXPECT_EQ(cache.Write(data.data() + 1200, 400), 0);  // fits where they were
        EXPECT_EQ(cache.Write(data.data(), 1), -1);
    }
    // Refused packets count in neither total: 600 + 400 bytes were accepted.
    EXPECT_EQ(cache.WrittenTotal(), 1000);
    EXPECT_EQ(cache.Backlog(), 1000);
    // Bytes 600 to 1199 are missing as a whole; a part of them left in the file would put a torn
    // packet into the stream.
    EXPECT_EQ(ReadAll(cache), data.substr(0, 600) + data.substr(1200, 400));
}

}  // namespace record_cache_test
