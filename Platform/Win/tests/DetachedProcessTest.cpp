// Programs started detached: real children of this test program, looked at through /proc.
#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "Platform/Win/DetachedProcess.h"
#include "Testing/Support/Polling.h"
#include "Testing/Support/TempFolder.h"

namespace detached_process_test {

// This program's children and their states ('Z' for a zombie).
std::map<pid_t, char> Children() {
    // Walks /proc and keeps the processes whose parent is this one; the map is empty when /proc
    // cannot be opened.
    std::map<pid_t, char> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return children;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        // atoi gives 0 for entries such as "self" or "meminfo", so only process folders go on.
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        // A process can vanish between the listing and this read; it is then passed over.
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == getpid()) children[pid] = state;
    }
    closedir(proc);
    return children;
}

// The lowest pid that is not in `before`, or 0. It names the program just started only if no other
// child has appeared since `before` was taken.
pid_t NewChild(const std::map<pid_t, char>& before) {
    for (const auto& child : Children()) {
        if (before.count(child.first) == 0) return child.first;
    }
    return 0;
}

// 0 means that the pid is no longer a child here, as after it has been reaped.
char StateOf(pid_t pid) {
    const auto children = Children();
    const auto it = children.find(pid);
    return it == children.end() ? 0 : it->second;
}

// The signal mask a /proc status line names ("SigIgn:\t0000000000001000").
unsigned long long MaskOf(const std::string& status, const std::string& name) {
    // A missing line gives all bits set, so a check for a clear bit fails instead of passing
    // unnoticed. The offset skips the newline, the name and the colon, 8 characters for "SigIgn";
    // strtoull skips the tab.
    const size_t at = status.find("\n" + name + ":");
    return at == std::string::npos ? ~0ULL
                                   : std::strtoull(status.c_str() + at + name.size() + 2, nullptr, 16);
}

// Signal n is bit n - 1: SIGPIPE, 13, gives 0x1000.
unsigned long long Bit(int signal) { return 1ULL << (signal - 1); }

TEST(DetachedProcess, AnEndedProgramIsReapedAtTheNextStart) {
    const auto before = Children();
    ASSERT_TRUE(kvwin::SpawnDetached({"true"}));
    const pid_t first = NewChild(before);
    ASSERT_NE(first, 0);
    // The second start can only reap a program that has already ended, so wait until the first is
    // a zombie.
    ASSERT_TRUE(kvtest::Eventually([first] { return StateOf(first) == 'Z'; }));
    ASSERT_TRUE(kvwin::SpawnDetached({"true"}));
    EXPECT_EQ(StateOf(first), 0) << "the first program is still a zombie";
    const pid_t second = NewChild(before);
    // The test reaps the second program itself, so that no zombie is left for later tests.
    if (second != 0) waitpid(second, nullptr, 0);
}

TEST(DetachedProcess, NoProgramNoStart) {
    EXPECT_FALSE(kvwin::SpawnDetached({}));
    // A program that cannot be executed counts as a failed start, although the failure only shows
    // when it is run.
    EXPECT_FALSE(kvwin::SpawnDetached({"/nonexistent/program"}));
}

TEST(DetachedProcess, StartsInTheWorkingFolderGivenAndKeepsTheCallersOwn) {
    kvtest::TempFolder folder;
    char before[4096] = {};
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    // The file name is relative, so it lands in the folder only if the program was started there.
    ASSERT_TRUE(kvwin::SpawnDetachedIn({"touch", "started-here"}, folder.Path()));
    EXPECT_TRUE(
        kvtest::Eventually([&] { return kvtest::FileExists(folder.File("started-here")); }));
    char after[4096] = {};
    ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
    // The working folder belongs to the whole process, so a change made on the caller's side would
    // reach its other threads too.
    EXPECT_STREQ(after, before);
    EXPECT_FALSE(kvwin::SpawnDetachedIn({"true"}, folder.File("missing")));
}

TEST(DetachedProcess, WhatTheClientIgnoresOrBlocksIsNotInherited) {
    kvtest::TempFolder folder;
    const std::string status = folder.File("status");
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    // An ignored signal and a blocked one both pass through fork and exec unless they are reset,
    // so both are set up before the start.
    sigaction(SIGPIPE, &ignore, &previous);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    // cp copies its own status (a shell in between would clear the mask itself).
    const bool started = kvwin::SpawnDetached({"cp", "/proc/self/status", status});
    // Both are put back before the first ASSERT, which would otherwise leave the test early with
    // SIGPIPE still ignored.
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(started);
    std::string text;
    // Whole once the line after the two masks has come.
    ASSERT_TRUE(kvtest::Eventually([&] {
        // Each poll reads the file from its beginning, since cp may have written only part of it
        // at the last look.
        std::ifstream in(status);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const size_t caught = text.find("\nSigCgt:");
        return caught != std::string::npos && text.find('\n', caught + 1) != std::string::npos;
    }));
    EXPECT_EQ(MaskOf(text, "SigIgn") & Bit(SIGPIPE), 0u) << text;
    EXPECT_EQ(MaskOf(text, "SigBlk") & Bit(SIGUSR1), 0u) << text;
}

}  // namespace detached_process_test
