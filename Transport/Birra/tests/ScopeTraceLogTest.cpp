/*
 * Checks a size-limited text log by writing through it into a temporary folder and reading the raw
 * files back. The fixture makes a new folder for each of its tests and removes it afterwards.
 * Covered are the opening and closing lines, the shift through numbered files, the cutting of long
 * messages, a folder that does not exist and the choice of the default folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "Testing/Support/TempFolder.h"
#include "Transport/Birra/ScopeTraceLog.h"

namespace scope_trace_log_test {

// Binary mode keeps the bytes and line ends as written. A missing file reads as an empty string,
// so an empty result does not prove that the file exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class ScopeTraceLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/scopetraceXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

TEST_F(ScopeTraceLogTest, OpenWritesTheHelloLineInUtf8) {
    ScopeTraceLog log;
    ASSERT_EQ(log.Open("ScopeTrace", folder), 0);
    const std::string text = ReadFile(folder + "/ScopeTrace.txt");
    // regex_match has to cover the entire text, so the file may hold nothing but this one line.
    EXPECT_TRUE(std::regex_match(text, std::regex(u8"\\d{8} \\d\\d:\\d\\d:\\d\\d: Hello！\r\n")))
        << text;
    log.Write("第%d行", 2);
    log.Close();
    const std::string all = ReadFile(folder + "/ScopeTrace.txt");
    EXPECT_NE(all.find(u8": 第2行\r\n"), std::string::npos);
    EXPECT_NE(all.find(u8": Bye！\r\n"), std::string::npos);
    log.Write("dropped after close");
    EXPECT_EQ(ReadFile(folder + "/ScopeTrace.txt"), all);
}

TEST_F(ScopeTraceLogTest, RotatesPastTheSizeLimit) {
    {
        // With both older files present the rotation has to shift: the text of file 2 must end up
        // in file 3 and replace what was there.
        std::ofstream(folder + "/Birra3.txt") << "oldest";
        std::ofstream(folder + "/Birra2.txt") << "second";
    }
    ScopeTraceLog log;
    ASSERT_EQ(log.Open("Birra", folder), 0);
    const std::string line(1000, 'x');
    int lines = 0;
    // The cap of 2000 lines, about 2 MB, ends the loop if no rotation ever comes; the check after
    // it then fails.
    while (!Exists(folder + "/Birra1.txt") && lines < 2000) {
        log.Write("%s", line.c_str());
        ++lines;
    }
    struct stat st;
    ASSERT_TRUE(Exists(folder + "/Birra1.txt"));
    ASSERT_EQ(stat((folder + "/Birra1.txt").c_str(), &st), 0);
    // The line that carried the file over the limit rotated it: without it, it was within.
    const long lineSize = static_cast<long>(std::string("20240101 00:00:00: ").size() + 1000 + 2);
    // A line is 19 bytes of stamp, 1000 of text and 2 of line end, 1021 in all, so the rotated
    // file lies 1 to 1021 bytes over the limit.
    EXPECT_GT(st.st_size, ScopeTraceLog::kSizeLimit);
    EXPECT_LE(st.st_size - lineSize, ScopeTraceLog::kSizeLimit);
    EXPECT_EQ(ReadFile(folder + "/Birra3.txt"), "second");  // the oldest is gone
    EXPECT_EQ(ReadFile(folder + "/Birra.txt"), "");
    // Logging must go on in the base file after a rotation, without a new Open.
    log.Write("next");
    EXPECT_NE(ReadFile(folder + "/Birra.txt").find(": next\r\n"), std::string::npos);
}

TEST_F(ScopeTraceLogTest, CutsLongMessagesWithoutSplittingACharacter) {
    ScopeTraceLog log;
    ASSERT_EQ(log.Open("Cut", folder), 0);
    log.Write("%s", std::string(2000, 'a').c_str());
    // 1016 ASCII bytes, then a double-byte character that would end at byte 1018.
    log.Write("%s中", std::string(1016, 'b').c_str());
    log.Close();
    std::istringstream lines(ReadFile(folder + "/Cut.txt"));
    std::string hello, first, second;
    std::getline(lines, hello);
    std::getline(lines, first);
    std::getline(lines, second);
    // getline removes only the \n, so the \r is still part of the expected text. Of the 2000 bytes
    // written 1017 are kept.
    EXPECT_EQ(first.substr(first.find(": ") + 2), std::string(1017, 'a') + "\r");
    // One more byte would fit below the cut at 1017, but it would be a piece of the character, so
    // the message ends at 1016.
    EXPECT_EQ(second.substr(second.find(": ") + 2), std::string(1016, 'b') + "\r");
}

TEST_F(ScopeTraceLogTest, AnUnwritableFolderDropsEveryLine) {
    ScopeTraceLog log;
    // Open must fail without creating the folder, and Write and Close must then do nothing.
    EXPECT_EQ(log.Open("Trace", folder + "/missing"), -1);
    log.Write("nothing");
    log.Close();
    EXPECT_FALSE(Exists(folder + "/missing"));
}

TEST(ScopeTraceLogFolder, DefaultIsAWritableFolder) {
    const std::string folder = ScopeTraceLog::DefaultFolder();
    EXPECT_EQ(access(folder.c_str(), W_OK), 0) << folder;
}

TEST_F(ScopeTraceLogTest, DefaultIsThePrivateLogFolderOfTheUsersStateFolder) {
    // Moves the state folder into the test's own folder, so that the user's real logs are not
    // touched.
    kvtest::ScopedEnv state("XDG_STATE_HOME", folder + "/state");
    ASSERT_EQ(ScopeTraceLog::DefaultFolder(), folder + "/state/tavrin/log");
    struct stat st {};
    ASSERT_EQ(stat((folder + "/state/tavrin/log").c_str(), &st), 0);
    // The mask removes the file type bits from st_mode; 0700 gives access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ScopeTraceLog log;
    // Opened without a folder argument, to show that the log then goes to the default folder.
    ASSERT_EQ(log.Open("Birra"), 0);
    log.Close();
    EXPECT_NE(ReadFile(folder + "/state/tavrin/log/Birra.txt").find(u8"Hello！"), std::string::npos);
}

}  // namespace scope_trace_log_test
