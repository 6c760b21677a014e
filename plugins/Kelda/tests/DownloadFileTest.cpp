// A download's writer against real faults: a full disk (a small tmpfs of its own), its file
// or folder removed while it writes, and its file changed behind it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Testing/Support/SmallDisk.h"
#include "Testing/Support/TempFolder.h"
#include "plugins/Kelda/Download/DownloadFile.h"
#include "plugins/Kelda/Download/DownloadNaming.h"

namespace download_file_test {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int64_t Length(const std::string& path) {
    int64_t length = -1;
    return kelda::FileLength(path, &length) ? length : -1;
}

// Bytes that differ from block to block, so that a gap or a doubled block shows.
std::string Stream(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xff);
    return bytes;
}

constexpr std::size_t kBlock = 4096;

TEST(DownloadFileTest, AFullDiskFailsTheWriterWhichKeepsExactlyWhatIsInTheFile) {
    kvtest::SmallDisk disk(160 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a tmpfs";
    std::ofstream(disk.File("taken"), std::ios::binary) << std::string(100 * 1024, 'x');
    const std::string stream = Stream(108691);
    const std::string path = disk.File("cam_20150307080000_20150307090000.mp4");
    DownloadFile writer(path, 0, static_cast<int64_t>(stream.size()), 0);
    ASSERT_TRUE(writer.Open());
    std::size_t sent = 0;
    while (sent < stream.size()) {
        const int length = static_cast<int>(std::min(kBlock, stream.size() - sent));
        if (!writer.Write(stream.data() + sent, length, 1000)) break;
        sent += static_cast<std::size_t>(length);
    }
    ASSERT_LT(sent, stream.size()) << "the disk was full before the end";
    EXPECT_TRUE(writer.Failed());
    const int64_t kept = Length(path);
    EXPECT_EQ(writer.BytesInFile(), kept);
    EXPECT_TRUE(Contents(path) == stream.substr(0, static_cast<std::size_t>(kept)));

    // Space comes back: the failed writer still writes nothing, so no later block lands
    // after a gap.
    ASSERT_EQ(std::remove(disk.File("taken").c_str()), 0);
    EXPECT_FALSE(writer.Write(stream.data() + sent, static_cast<int>(kBlock), 2000));
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(Length(path), kept);
    writer.Close();

    // A new start goes on from the file's length and ends with the whole stream.
    DownloadFile next(path, kept, static_cast<int64_t>(stream.size()), 0);
    ASSERT_TRUE(next.Open());
    ASSERT_TRUE(next.Write(stream.data() + kept, static_cast<int>(stream.size() - kept), 3000));
    EXPECT_TRUE(next.Finish());
    EXPECT_TRUE(Contents(path) == stream);
}

TEST(DownloadFileTest, AFileRemovedWhileItIsWrittenFailsTheWriter) {
    struct Case {
        const char* what;
        bool folderToo;
    };
    for (const Case c : {Case{"the file", false}, Case{"its folder", true}}) {
        kvtest::TempFolder root;
        const std::string folder = root.File("rec");
        std::string made;
        ASSERT_TRUE(kelda::PrepareFolder(folder, &made));
        const std::string path = folder + "/cam_20150307080000_20150307090000.mp4";
        DownloadFile writer(path, 0, 0, 0);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write("first", 5, 1000));
        ASSERT_EQ(std::remove(path.c_str()), 0);
        if (c.folderToo) {
            ASSERT_EQ(std::remove(folder.c_str()), 0);
        }
        EXPECT_FALSE(writer.Write("second", 6, 2000)) << c.what;
        EXPECT_FALSE(writer.Finish()) << c.what;
    }
}

TEST(DownloadFileTest, TheEndChecksThatTheFileHoldsWhatWasWritten) {
    kvtest::TempFolder root;
    const std::string path = root.File("a_20150307080000_20150307090000.mp4");
    {
        DownloadFile writer(path, 0, 0, 0);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write("abcdef", 6, 1000));
        EXPECT_TRUE(writer.Finish());
    }
    DownloadFile writer(path, 6, 0, 0);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("gh", 2, 1000));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "cut";  // changed behind it
    EXPECT_FALSE(writer.Finish());
}

}  // namespace download_file_test
