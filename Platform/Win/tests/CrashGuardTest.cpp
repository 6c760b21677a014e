// The crash handlers in child processes that really crash: the dump with its backtrace, the
// one-line logs, the modes of what they write; a failed allocation in this process.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <fstream>
#include <new>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Win/CrashGuard.h"
#include "Testing/Support/TempFolder.h"

namespace crash_guard_test {

// Fresh folders, removed with what the handlers wrote when the test program ends (the
// crashing children end without removing them).
std::string MakeTempFolder() {
    // The list holds pointers, so growing it never moves a TempFolder, and being static it keeps
    // each folder past the end of the test that asked for it.
    static std::vector<std::unique_ptr<kvtest::TempFolder>> folders;
    folders.push_back(std::make_unique<kvtest::TempFolder>());
    return folders.back()->Path();
}

// Gives bare names in whatever order readdir yields them. A folder that cannot be opened gives an
// empty list, so the callers' count checks fail instead of the program.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Strictly longer, so the subtraction below cannot wrap and a file named just ".dmp"
            // does not count.
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// A missing file reads as an empty string, so a log that was never written shows up as a failed
// match.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the nine permission bits; -1, which equals no mode, when the path cannot be examined.
int ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Exit code 7 means the guard could not be set up and 8 that the crash did not end the process.
// Both differ from the codes the tests expect, so only the handler's own exit passes.
[[noreturn]] void CrashWithSegfault(const std::string& folder) {
    kvwin::CrashGuard& guard = kvwin::CrashGuard::Instance();
    if (!guard.Configure(folder) || guard.Install() != 0)
        std::_Exit(7);
    // Volatile, so that the compiler does not drop the store as one without effect.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::_Exit(8);
}

[[noreturn]] void CrashWithUncaughtException(const std::string& folder) {
    kvwin::CrashGuard& guard = kvwin::CrashGuard::Instance();
    if (!guard.Configure(folder) || guard.Install() != 0)
        std::_Exit(7);
    // An exception leaving a thread's body ends in std::terminate (the test framework would
    // catch a plain throw).
    std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
    std::_Exit(8);
}

[[noreturn]] void CrashWithAbort(const std::string& folder) {
    kvwin::CrashGuard& guard = kvwin::CrashGuard::Instance();
    if (!guard.Configure(folder) || guard.Install() != 0)
        std::_Exit(7);
    abort();
}

// The children are forked where they stand, so that they write into the parent's folder.
TEST(CrashGuardDeathTest, ASegfaultLeavesADumpWithABacktraceAndASignalLine) {
    // The test does not make "Dump" itself: the guard has to, which is why its mode can be checked
    // below.
    const std::string folder = MakeTempFolder() + "/Dump";
    EXPECT_EXIT(CrashWithSegfault(folder), ::testing::ExitedWithCode(1), "");
    const auto dumps = FilesIn(folder, ".dmp");
    ASSERT_EQ(dumps.size(), 1u);
    // Fourteen digits of date and time plus the four characters of ".dmp" make 18.
    EXPECT_EQ(dumps[0].size(), 14u + 4u) << "YYYYMMDDhhmmss.dmp: " << dumps[0];
    const std::string dump = Read(folder + "/" + dumps[0]);
    EXPECT_NE(dump.find("Signal 11 Illegal storage access"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Backtrace:\n"), std::string::npos);
    // Depends on the test program's file name ending in "WinTests"; renaming the program breaks
    // this check.
    EXPECT_NE(dump.find("WinTests("), std::string::npos) << "the failing frame: " << dump;
    const std::string log = Read(folder + "/signal.log");
    // regex_match compares the whole file, so a second record or stray text fails as well.
    EXPECT_TRUE(std::regex_match(log, std::regex("\nUnexpected:\\d\\d:\\d\\d:\\d\\d Illegal storage access\n")))
        << log;
    EXPECT_EQ(ModeOf(folder), 0700);
    EXPECT_EQ(ModeOf(folder + "/" + dumps[0]), 0600);
    EXPECT_EQ(ModeOf(folder + "/signal.log"), 0600);
}

TEST(CrashGuardDeathTest, AnAbortAndAnUncaughtExceptionAreRecordedByName) {
    const std::string folder = MakeTempFolder() + "/Dump";
    EXPECT_EXIT(CrashWithAbort(folder), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(Read(folder + "/signal.log").find(" Abort()/terminate()\n"), std::string::npos);
    // The terminate path ends with 255 where the signals end with 1, so the code tells which
    // handler ran.
    EXPECT_EXIT(CrashWithUncaughtException(folder), ::testing::ExitedWithCode(255), "");
    EXPECT_TRUE(std::regex_match(Read(folder + "/TerminateHandler.log"),
                                 std::regex("\nTerminateHandler:\\d\\d:\\d\\d:\\d\\d\n")));
    // Dump names resolve only to the second, so two children crashing within one second could use
    // the same name; hence no exact count.
    EXPECT_GE(FilesIn(folder, ".dmp").size(), 1u);
}

TEST(CrashGuard, ARelativeOrLinkedFolderIsRefused) {
    kvwin::CrashGuard& guard = kvwin::CrashGuard::Instance();
    EXPECT_FALSE(guard.Configure("Dump"));
    EXPECT_FALSE(guard.Configure(""));
    const std::string base = MakeTempFolder();
    // The link leads to a folder that exists, so the refusal comes from the link and not from a
    // missing target.
    ASSERT_EQ(symlink("/tmp", (base + "/Dump").c_str()), 0);
    EXPECT_FALSE(guard.Configure(base + "/Dump"));
}

TEST(CrashGuard, EveryFailedAllocationIsLoggedAndThrowsBadAlloc) {
    const std::string folder = MakeTempFolder() + "/Dump";
    kvwin::CrashGuard& guard = kvwin::CrashGuard::Instance();
    ASSERT_TRUE(guard.Configure(folder));
    ASSERT_EQ(guard.Install(), 0);
    // 2^62 bytes cannot be had, yet the size is still below the limit where new[] throws without
    // asking the new handler. Volatile hides the value from the compiler.
    volatile size_t huge = static_cast<size_t>(1) << 62;
    int threw = 0;
    for (int i = 0; i < 2; ++i) {
        try {
            // The volatile pointer keeps the compiler from removing the new and delete as a pair,
            // which the language allows.
            char* volatile p = new char[huge];
            delete[] p;
        } catch (const std::bad_alloc&) {
            ++threw;
        }
    }
    // This test installs the guard in the test program itself, so it has to be taken out again
    // before other tests run.
    guard.Restore();
    guard.Release();
    EXPECT_EQ(threw, 2);
    const std::string log = Read(folder + "/new.log");
    EXPECT_EQ(log.rfind("\nNew Failed:", 0), 0u) << log;
    // Searching from position 1 passes over the first record, so a hit proves that the handler was
    // still in place for the second failure.
    EXPECT_NE(log.find("\nNew Failed:", 1), std::string::npos) << "the second failure: " << log;
    EXPECT_EQ(std::get_new_handler(), nullptr) << "restored";
}

}  // namespace crash_guard_test
