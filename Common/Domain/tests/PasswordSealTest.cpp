/*
 * Checks SealPassword and UnsealPassword against real key files. The fixture points
 * XDG_CONFIG_HOME at a temporary folder, under which PasswordKeyFilePath then lies, so sealing
 * makes its key there. The tests cover the round trip, the key file's creation and reuse, plain
 * values, damaged input, a second user's folder and sealing from several threads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Common/Domain/PasswordSeal.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"

namespace {

using kvtest::ScopedEnv;
using kvtest::TempFolder;

class PasswordSealTest : public ::testing::Test {
protected:
    // Has to stand before config_: members are built in declaration order, and config_ takes its
    // path from home_.
    TempFolder home_;
    ScopedEnv config_{"XDG_CONFIG_HOME", home_.Path()};

    std::string Sealed(const char* plain) {
        std::string stored;
        EXPECT_TRUE(SealPassword(plain, stored));
        return stored;
    }
};

TEST_F(PasswordSealTest, SealedValueOpensToThePlainTextAndHidesIt) {
    const char* plain = "Pass中文word12345678";  // 20 bytes, the longest the record keeps
    const std::string stored = Sealed(plain);
    EXPECT_EQ(stored.find("Pass"), std::string::npos);
    EXPECT_NE(stored, Sealed(plain)) << "every seal takes a fresh nonce";
    EXPECT_LT(stored.size(), 100u);

    std::string opened;
    ASSERT_TRUE(UnsealPassword(stored, opened));
    EXPECT_EQ(opened, plain);
}

TEST_F(PasswordSealTest, KeyFileIsMadeOnceWithMode0600) {
    const std::string path = PasswordKeyFilePath();
    // rfind with position 0 can match only at the start, so this stops the test before it seals if
    // the path lies outside the temporary folder.
    ASSERT_EQ(path.rfind(home_.Path(), 0), 0u);
    Sealed("a");
    struct stat first {};
    ASSERT_EQ(stat(path.c_str(), &first), 0);
    // The mask drops the file-type bits and keeps the permission bits.
    EXPECT_EQ(first.st_mode & 07777, 0600u);
    EXPECT_EQ(first.st_size, 32);

    const std::string stored = Sealed("b");
    struct stat second {};
    ASSERT_EQ(stat(path.c_str(), &second), 0);
    // An unchanged inode shows that the second seal did not put a new file in place.
    EXPECT_EQ(first.st_ino, second.st_ino);
    std::string opened;
    EXPECT_TRUE(UnsealPassword(stored, opened));
}

TEST_F(PasswordSealTest, PlainLegacyValuesPassThrough) {
    for (const std::string legacy : {"", "123456", "kvs1$abc", "中文密码"}) {
        // The preset text shows that even the empty value is written to opened.
        std::string opened = "before";
        ASSERT_TRUE(UnsealPassword(legacy, opened));
        EXPECT_EQ(opened, legacy);
    }
}

TEST_F(PasswordSealTest, TheEmptyPasswordStaysEmptyAndMakesNoKey) {
    std::string stored = "before";
    ASSERT_TRUE(SealPassword("", stored));
    EXPECT_EQ(stored, "");
    EXPECT_FALSE(SealPassword(nullptr, stored));
    struct stat info {};
    EXPECT_NE(stat(PasswordKeyFilePath().c_str(), &info), 0);
}

TEST_F(PasswordSealTest, DamagedSealedValuesAreRefused) {
    const std::string stored = Sealed("secret");
    std::vector<std::string> damaged;
    std::string flipped = stored;
    // Picks a character sure to differ from the one there, so the value really changes.
    flipped[stored.size() / 2] = flipped[stored.size() / 2] == 'A' ? 'B' : 'A';
    damaged.push_back(flipped);
    damaged.push_back(stored.substr(0, stored.size() - 8));
    damaged.push_back(stored.substr(0, 10));
    damaged.push_back(stored + "!!");
    damaged.push_back(stored.substr(0, 6));  // the mark alone
    for (const std::string& value : damaged) {
        std::string opened = "untouched";
        EXPECT_FALSE(UnsealPassword(value, opened)) << value;
        EXPECT_EQ(opened, "untouched");
    }
}

TEST_F(PasswordSealTest, AValueSealedForAnotherUserDoesNotOpen) {
    const std::string stored = Sealed("secret");
    TempFolder otherHome;
    ScopedEnv otherUser("XDG_CONFIG_HOME", otherHome.Path());
    std::string opened;
    EXPECT_FALSE(UnsealPassword(stored, opened)) << "no key here";
    struct stat info {};
    EXPECT_NE(stat(PasswordKeyFilePath().c_str(), &info), 0) << "opening makes no key";
    Sealed("x");  // now this user has a key of its own
    EXPECT_FALSE(UnsealPassword(stored, opened));
}

TEST_F(PasswordSealTest, ADamagedKeyFileIsNeitherUsedNorReplaced) {
    const std::string path = PasswordKeyFilePath();
    // The temporary stream closes at the end of the statement, so the five bytes are written out
    // before the seal.
    std::ofstream(path) << "short";
    std::string stored;
    EXPECT_FALSE(SealPassword("secret", stored));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 5);
}

TEST_F(PasswordSealTest, ClientsSealingAtOnceAgreeOnOneKey) {
    constexpr int kThreads = 8;
    std::vector<std::string> stored(kThreads);
    // Holds int because a vector of bool packs its elements into shared bytes, and threads writing
    // neighbouring ones would race. Each thread writes only its own element of the two vectors,
    // which are sized beforehand.
    std::vector<int> sealed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] { sealed[i] = SealPassword("secret", stored[i]) ? 1 : 0; });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_EQ(sealed[i], 1) << i;
        std::string opened;
        // Had the threads sealed with different keys, the one key left in the file could not open
        // all eight values.
        EXPECT_TRUE(UnsealPassword(stored[i], opened)) << i;
        EXPECT_EQ(opened, "secret");
    }
}

}  // namespace
