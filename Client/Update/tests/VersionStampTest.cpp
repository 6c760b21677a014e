// The version stamp read back from program files.
#include <gtest/gtest.h>

#include <fstream>

#include "Client/Update/VersionStamp.h"
#include "Testing/Support/TempFolder.h"

namespace version_stamp_test {

using namespace kvupdate;

// Reads version stamps back from the running test program and from files made up of filler and a
// stamp. The file version and the product version are read by separate calls on the same path.
TEST(VersionStamp, RunningProgramCarriesTheBuildsStamp) {
    std::string file, product;
    ASSERT_TRUE(ReadFileVersion("/proc/self/exe", file));
    ASSERT_TRUE(ReadProductVersion("/proc/self/exe", product));
    EXPECT_EQ(file, KV_TEST_FILE_VERSION);
    EXPECT_EQ(product, KV_TEST_PRODUCT_VERSION);
}

TEST(VersionStamp, StampAcrossChunkBoundaryIsFound) {
    kvtest::TempFolder folder;
    const std::string path = folder.File("Tavrin");
    // The filler is 65531 bytes long, so the stamp begins five bytes before the 64 KiB mark and
    // runs across it.
    std::string bytes(64 * 1024 - 5, 'x');
    bytes += MakeVersionStamp("08.0.6.0010", "V8") + std::string(1000, 'y');
    std::ofstream(path, std::ios::binary) << bytes;
    std::string file, product;
    ASSERT_TRUE(ReadFileVersion(path, file));
    EXPECT_EQ(file, "8.0.6.10");  // printed without leading zeros
    ASSERT_TRUE(ReadProductVersion(path, product));
    EXPECT_EQ(product, "V8");
}

TEST(VersionStamp, FilesWithoutAValidStampHaveNoVersion) {
    kvtest::TempFolder folder;
    const std::string path = folder.File("Tavrin");
    std::string version;
    EXPECT_FALSE(ReadFileVersion(path, version));  // missing
    // In turn: too few components, a component that is too large, too many components, and letters
    // in place of numbers.
    for (const char* bad : {"8.0.6", "8.0.6.70000", "8.0.6.1.2", "a.b.c.d"}) {
        std::ofstream(path, std::ios::binary) << "ELF" << MakeVersionStamp(bad, "x");
        EXPECT_FALSE(ReadFileVersion(path, version)) << bad;
    }
    std::ofstream(path, std::ios::binary) << "no stamp here";
    EXPECT_FALSE(ReadProductVersion(path, version));
}

}  // namespace version_stamp_test
