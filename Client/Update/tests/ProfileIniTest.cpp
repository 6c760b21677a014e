// The profile files beside the program.
#include <gtest/gtest.h>

#include <fstream>

#include "Client/Update/ProfileIni.h"
#include "Testing/Support/TempFolder.h"

namespace profile_ini_test {

using namespace kvupdate;

// Checks the reading and writing of INI files through a single temporary file. Write replaces the
// whole file with the given bytes, in binary mode so that line ends arrive exactly as written, and
// the tests then go through the profile functions by path. Until Write or WriteProfileString runs,
// the file does not exist, which some tests rely on.
class ProfileIniTest : public ::testing::Test {
protected:
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    kvtest::TempFolder folder_;
    std::string path_ = folder_.File("a.ini");
};

TEST_F(ProfileIniTest, ReadsKeysOfTheirSectionWithoutRegardToCase) {
    // IP stands in two sections, so a reader that ignored sections would return 1.1.1.1. The
    // spaces around key and value must be dropped, and the commented Port must not replace 5062.
    Write("[Other]\r\nIP=1.1.1.1\r\n[update]\r\n ip = 10.0.0.2 \r\nPort=5062\r\n;Port=1\r\n");
    EXPECT_EQ(GetProfileString(path_, "Update", "IP", "", 260), "10.0.0.2");
    EXPECT_EQ(GetProfileInt(path_, "Update", "Port", 0), 5062);
    EXPECT_EQ(GetProfileInt(path_, "Update", "Missing", 7), 7);
    EXPECT_EQ(GetProfileString(path_, "Nowhere", "IP", "dflt", 260), "dflt");
}

TEST_F(ProfileIniTest, ValueIsCutToTheBuffer) {
    Write("[About]\nDescription=" + std::string(300, 'd') + "\n");
    // The size counts a terminating zero, so 260 leaves room for 259 of the 300 characters.
    EXPECT_EQ(GetProfileString(path_, "About", "Description", "", 260).size(), 259u);
}

TEST_F(ProfileIniTest, MissingOrOversizedFileGivesDefaults) {
    EXPECT_EQ(GetProfileInt(path_, "Update", "Port", 0), 0);
    // The 16 bytes before the filler push the file past kMaxProfileBytes. Port=1 is well formed,
    // so getting 0 shows that the whole file is turned down.
    Write("[Update]\nPort=1\n" + std::string(kMaxProfileBytes, ';'));
    EXPECT_EQ(GetProfileInt(path_, "Update", "Port", 0), 0);
}

TEST_F(ProfileIniTest, WriteReplacesAddsAndKeepsTheRest) {
    Write("[Update]\nIP=1.2.3.4\nUpdatePath=/old\n[Other]\nX=1\n");
    // The three writes cover replacing a key, adding a key to an existing section and adding a new
    // section.
    ASSERT_TRUE(WriteProfileString(path_, "Update", "UpdatePath", "/new"));
    ASSERT_TRUE(WriteProfileString(path_, "Other", "Y", "2"));
    ASSERT_TRUE(WriteProfileString(path_, "Third", "Z", "3"));
    EXPECT_EQ(GetProfileString(path_, "Update", "UpdatePath", "", 260), "/new");
    EXPECT_EQ(GetProfileString(path_, "Update", "IP", "", 260), "1.2.3.4");
    EXPECT_EQ(GetProfileString(path_, "Other", "X", "", 260), "1");
    EXPECT_EQ(GetProfileString(path_, "Other", "Y", "", 260), "2");
    EXPECT_EQ(GetProfileString(path_, "Third", "Z", "", 260), "3");
}

TEST_F(ProfileIniTest, WriteMakesAMissingFile) {
    ASSERT_TRUE(WriteProfileString(path_, "Update", "UpdatePath", "/x"));
    EXPECT_EQ(GetProfileString(path_, "Update", "UpdatePath", "", 260), "/x");
}

}  // namespace profile_ini_test
