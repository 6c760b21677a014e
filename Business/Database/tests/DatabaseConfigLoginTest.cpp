// The client database's login records, auto-login, single-value tables, OEM settings, alarm
// types and write conventions, against a copy of the file the build made.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/tests/ClientDatabaseFixture.h"
#include "Common/Domain/PasswordSeal.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace database_config_login_test {

using namespace DBCONFIG;
using kvtest::Hex;
using kvtest::HexLiteral;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Each fixture test calls DatabaseConfig on its own copy of the template and then checks the
// result through the file's path, by SQL or by its raw bytes. What it sees is therefore what
// reached the file, not what the object reports. Run plants rows directly where a test needs a
// state to start from, such as two rows in a one-row table, overlong texts or a clear password.
// The two plain tests build their own DatabaseConfig, one to try paths and one that is never
// opened. The 20 seconds here bound the wait for a write on a second thread.
constexpr auto kDeadline = std::chrono::seconds(20);

class ClientLoginTest : public kvtest::ClientDatabaseFixture {
protected:
    // Only the password and the flag vary; the tests that read a record back compare with the
    // fixed values here. strcpy checks no length, so the password must fit the Password field with
    // its terminator.
    KvDOMAIN::LoginInfo Login(const char* password, bool autoLogin) {
        KvDOMAIN::LoginInfo info;
        std::strcpy(info.ServerIp, "192.168.1.10");
        info.PortNum = 5060;
        std::strcpy(info.UserName, "操作员");
        std::strcpy(info.Password, password);
        std::strcpy(info.LocalIp, "192.168.1.20");
        info.AVPort = 6000;
        info.Protocol = 2;
        info.IsAutoLogin = autoLogin;
        return info;
    }
    // A write on another thread finishes: no transaction was left open.
    void ExpectOtherThreadWrites() {
        // A write needs the process-wide lock that an open transaction keeps until it ends. This
        // one can only finish if the write before it gave the lock back.
        auto other =
            std::async(std::launch::async, [this] { return db_.SetSkinPath("/skin/Cyano"); });
        // This has to come before get(), which would wait without any limit.
        ASSERT_EQ(other.wait_for(kDeadline), std::future_status::ready);
        EXPECT_EQ(other.get(), kDbOk);
    }
};

TEST(ClientDatabaseOpenTest, PathLimitsAndMissingFile) {
    kvtest::TempFolder folder;
    const std::string source = kvtest::CopyTemplateDatabase(folder, "cms_client.db");
    // A file whose path is exactly 255 bytes opens.
    std::string longest = folder.Path() + "/";
    // Fills the name up to 255 bytes in total: a folder path of 20 bytes with its slash gets 235
    // letters. The folder path must be shorter than 255 bytes, as the subtraction is unsigned.
    longest += std::string(255 - longest.size(), 'a');
    ASSERT_EQ(std::rename(source.c_str(), longest.c_str()), 0);
    DatabaseConfig db;
    EXPECT_EQ(db.Open(longest.c_str()), kDbOk);
    EXPECT_EQ(db.Close(), kDbOk);
    EXPECT_EQ(db.Close(), kDbOk) << "closing twice";

    const std::string tooLong = longest + "b";
    // The path is now 256 bytes long. The null path below has an error code of its own, so callers
    // can tell the two apart.
    EXPECT_EQ(db.Open(tooLong.c_str()), kDbErrOpen);
    EXPECT_EQ(db.Open(nullptr), kDbErrNullArgument);
    const std::string missing = folder.File("missing.db");
    EXPECT_EQ(db.Open(missing.c_str()), kDbErrOpen);
    // SQLite's plain open call creates a missing file, so the error code alone would not show that
    // the folder stayed as it was.
    EXPECT_FALSE(kvtest::FileExists(missing)) << "opening never creates a database";
}

TEST_F(ClientLoginTest, UserPairIsStoredOnceWithItsBytes) {
    char name[] = "O'Brien";
    char platform[] = "34020000002000000001";
    ASSERT_EQ(db_.SaveUserNameAndPlatformId(name, platform), kDbOk);
    int first = -1;
    ASSERT_EQ(db_.GetUserVerifyCode(name, platform, first), kDbOk);
    ASSERT_EQ(db_.SaveUserNameAndPlatformId(name, platform), kDbOk);
    // Starts at a value that no stored code has, so the equality below can only come from a real
    // second read.
    int second = -1;
    ASSERT_EQ(db_.GetUserVerifyCode(name, platform, second), kDbOk);
    EXPECT_EQ(first, second);
    EXPECT_GT(first, 0);
    // One line means one row in the whole table after two saves. Byte 27 is the apostrophe, stored
    // once and neither doubled nor dropped.
    EXPECT_EQ(Lines("select hex(UserName) from UserVerifyCode;"),
              std::vector<std::string>{"4F27427269656E"});

    char other[] = "O'Brien2";
    // 77 is a marker: it must survive, because a lookup without a row leaves the output alone.
    int code = 77;
    EXPECT_EQ(db_.GetUserVerifyCode(other, platform, code), kDbErrNoRow);
    EXPECT_EQ(code, 77);
}

// Walks the table through zero, one and two rows: the reader gives kDbErrNoRow, kDbOk and
// kDbErrQuery in that order.
TEST_F(ClientLoginTest, AutoLoginRowCountsAndFieldLimits) {
    Run("delete from AutoLogin;");
    KvDOMAIN::LoginInfo info = Login("untouched", false);
    EXPECT_EQ(db_.GetAutoLoginInfo(info), kDbErrNoRow);
    EXPECT_STREQ(info.Password, "untouched");

    // A user name of 41 characters does not fit: the field keeps the caller's value.
    Run("insert into AutoLogin values('10.0.0.1', 5061, '" + std::string(41, 'u') +
        "', '', '10.0.0.2', 6001, 1, 1);");
    // One field that does not fit is no failure of the read: the other columns are still taken, so
    // the record ends up mixed from the row and the caller's values.
    EXPECT_EQ(db_.GetAutoLoginInfo(info), kDbOk);
    EXPECT_STREQ(info.UserName, "操作员");
    EXPECT_STREQ(info.ServerIp, "10.0.0.1");
    EXPECT_EQ(info.PortNum, 5061);
    EXPECT_TRUE(info.IsAutoLogin);

    // With a second row it is no longer clear which login counts, so both readers refuse, and the
    // flag keeps its 5.
    Run("insert into AutoLogin values('10.0.0.3', 1, 'b', '', '', 0, 0, 0);");
    EXPECT_EQ(db_.GetAutoLoginInfo(info), kDbErrQuery);
    int flag = 5;
    EXPECT_EQ(db_.IsAutoLogin(flag), kDbErrQuery);
    EXPECT_EQ(flag, 5);
}

TEST_F(ClientLoginTest, AutoLoginPasswordIsSealedAndReadsBack) {
    ASSERT_EQ(db_.SaveAutoLoginInfo(Login("Secret密码1", true)), kDbOk);
    // Searches the raw file for the ASCII start of the password. This also covers pages that no
    // query returns any more.
    EXPECT_EQ(FileBytes().find("Secret"), std::string::npos);
    EXPECT_EQ(Value("select count(*) from AutoLogin;"), "1");
    KvDOMAIN::LoginInfo read;
    ASSERT_EQ(db_.GetAutoLoginInfo(read), kDbOk);
    EXPECT_STREQ(read.Password, "Secret密码1");
    EXPECT_STREQ(read.UserName, "操作员");
    EXPECT_EQ(read.Protocol, 2);
    // The user name is not sealed: its UTF-8 bytes stand in the table as they are.
    EXPECT_EQ(Value("select hex(UserName) from AutoLogin;"), Hex("操作员"));
}

// Covers both ways to lose the password: saving with the flag off, and switching the flag off
// after a save that stored one.
TEST_F(ClientLoginTest, PasswordIsKeptOnlyWhileAutoLoginIsOn) {
    ASSERT_EQ(db_.SaveAutoLoginInfo(Login("Secret1", false)), kDbOk);
    EXPECT_EQ(Value("select Password from AutoLogin;"), "");
    EXPECT_EQ(Value("select IsAutoLogin from AutoLogin;"), "0");

    ASSERT_EQ(db_.SaveAutoLoginInfo(Login("Secret1", true)), kDbOk);
    ASSERT_EQ(db_.EnableAutoLogin(0), kDbOk);
    // In SQL a NULL operand makes the whole concatenation NULL, so the result "|0" also shows that
    // the cleared password is an empty text and not NULL.
    EXPECT_EQ(Value("select Password || '|' || IsAutoLogin from AutoLogin;"), "|0");
    ASSERT_EQ(db_.EnableAutoLogin(1), kDbOk);
    int flag = -1;
    ASSERT_EQ(db_.IsAutoLogin(flag), kDbOk);
    EXPECT_EQ(flag, 1);
}

TEST_F(ClientLoginTest, PasswordThatCannotBeSealedIsNotStored) {
    // Runs while the key file is still untouched and leaves one row, which the failing save below
    // must not remove.
    ASSERT_EQ(db_.SaveAutoLoginInfo(Login("", true)), kDbOk);
    const std::string keyFile = PasswordKeyFilePath();
    std::filesystem::create_directories(std::filesystem::path(keyFile).parent_path());
    // The temporary stream closes at the end of this statement, so the bad key is on disk before
    // the next save looks for it. The fixture's own XDG_CONFIG_HOME keeps it away from other
    // tests.
    std::ofstream(keyFile, std::ios::binary) << "short";  // an unusable key
    EXPECT_EQ(db_.SaveAutoLoginInfo(Login("Secret2", true)), kDbErrInsert);
    // The setting with the key "Password" follows the same rule as the login: without a usable key
    // the save fails instead of storing clear text.
    EXPECT_EQ(db_.SaveCavelEntry(4,
                                 [] {
                                     KvDOMAIN::Cavel mail;
                                     std::strcpy(mail.ConfigKey, "Password");
                                     std::strcpy(mail.PrimaryValue, "Secret2");
                                     return mail;
                                 }()),
              kDbErrInsert);
    EXPECT_EQ(FileBytes().find("Secret2"), std::string::npos);
    EXPECT_EQ(Value("select count(*) from AutoLogin;"), "1") << "the earlier row stays";
}

TEST_F(ClientLoginTest, LegacyPlainPasswordStillReadsAndIsSealedByItsFirstRead) {
    Run("delete from AutoLogin; insert into AutoLogin values('h', 1, 'u', 'plain12', 'l', 2, 0, "
        "1);");
    KvDOMAIN::LoginInfo read;
    // This read also writes: it returns the clear password and replaces the stored one with its
    // sealed form.
    ASSERT_EQ(db_.GetAutoLoginInfo(read), kDbOk);
    EXPECT_STREQ(read.Password, "plain12");
    // Sealed in the file at once, its clear bytes overwritten, and it still reads the same.
    EXPECT_EQ(Value("select substr(Password, 1, 6) from AutoLogin;"), "$kvs1$");
    EXPECT_EQ(FileBytes().find("plain12"), std::string::npos);
    // A fresh record, so that its values must come from the second read, which now has to open the
    // sealed form. The user name shows that sealing left the rest of the row alone.
    KvDOMAIN::LoginInfo again;
    ASSERT_EQ(db_.GetAutoLoginInfo(again), kDbOk);
    EXPECT_STREQ(again.Password, "plain12");
    EXPECT_STREQ(again.UserName, "u");
}

TEST_F(ClientLoginTest, APlainPasswordThatCannotBeSealedStaysReadable) {
    Run("delete from AutoLogin; insert into AutoLogin values('h', 1, 'u', 'plain34', 'l', 2, 0, "
        "1);");
    const std::string keyFile = PasswordKeyFilePath();
    std::filesystem::create_directories(std::filesystem::path(keyFile).parent_path());
    std::ofstream(keyFile, std::ios::binary) << "short";  // an unusable key
    KvDOMAIN::LoginInfo read;
    // Failing to seal must not fail the read, or a user with an unusable key would lose a login
    // that still works. The row stays in clear text, as the last check shows.
    ASSERT_EQ(db_.GetAutoLoginInfo(read), kDbOk);
    EXPECT_STREQ(read.Password, "plain34");
    EXPECT_EQ(Value("select Password from AutoLogin;"), "plain34");
}

TEST_F(ClientLoginTest, TenthNameReplacesTheOldestAndKnownNameMovesLast) {
    // Ten rows, user0 to user9, one second apart, so user0 is the oldest. Saving one more name
    // deletes it and the count stays at ten.
    for (int i = 0; i < 10; ++i)
        Run("insert into LoginUser values('user" + std::to_string(i) + "', '2020-01-01 00:00:0" +
            std::to_string(i) + "');");
    char newName[] = "新名";
    ASSERT_EQ(db_.SaveLoginUserName(newName), kDbOk);
    EXPECT_EQ(Value("select count(*) from LoginUser;"), "10");
    EXPECT_EQ(Value("select count(*) from LoginUser where UserName = 'user0';"), "0");
    EXPECT_EQ(Value("select count(*) from LoginUser where hex(UserName) = '" + Hex("新名") + "';"),
              "1");

    char known[] = "user1";
    ASSERT_EQ(db_.SaveLoginUserName(known), kDbOk);
    std::vector<std::string> names{"kept"};
    ASSERT_EQ(db_.GetLoginUserNameList(names), kDbOk);
    // The caller's "kept" plus ten stored names: user2 to user9, the new name, and user1, which
    // moved from the front to the end because it was saved again.
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front(), "kept") << "the list is not cleared";
    EXPECT_EQ(names[1], "user2");
    EXPECT_EQ(names.back(), "user1");
}

TEST_F(ClientLoginTest, NamesWithApostropheAndOverlongNames) {
    char name[] = "O'Brien";
    ASSERT_EQ(db_.SaveLoginUserName(name), kDbOk);
    ASSERT_EQ(db_.SaveLoginUserName(name), kDbOk);
    EXPECT_EQ(Lines("select hex(UserName) from LoginUser;"),
              std::vector<std::string>{"4F27427269656E"});
    // 41 characters are too many for a name. The list leaves such a row out altogether and still
    // returns kDbOk, while the auto-login reader above keeps the row and skips only the field.
    Run("insert into LoginUser values('" + std::string(41, 'n') + "', '2000-01-01 00:00:00');");
    std::vector<std::string> names;
    ASSERT_EQ(db_.GetLoginUserNameList(names), kDbOk);
    EXPECT_EQ(names, std::vector<std::string>{"O'Brien"});
}

TEST_F(ClientLoginTest, FailedQueryInsideAWriteLeavesNoTransactionOpen) {
    // With the table gone under its old name, the query fails after the write has begun, which is
    // the moment when an early return could leave the transaction open.
    Run("alter table LoginUser rename to LoginUserGone;");
    char name[] = "a";
    EXPECT_EQ(db_.SaveLoginUserName(name), kDbErrQuery);
    ExpectOtherThreadWrites();
}

TEST_F(ClientLoginTest, AutoUpdateIsReplacedByOneRow) {
    // Two rows make the value ambiguous, so reading fails with kDbErrQuery. Saving repairs this,
    // because it replaces all rows by one.
    Run("delete from AutoUpdate; insert into AutoUpdate values(0); insert into AutoUpdate "
        "values(0);");
    int value = 9;
    EXPECT_EQ(db_.GetSystemAutoUpdate(value), kDbErrQuery);
    ASSERT_EQ(db_.SaveSystemAutoUpdate(1), kDbOk);
    EXPECT_EQ(Lines("select AutoUpdate from AutoUpdate;"), std::vector<std::string>{"1"});
    ASSERT_EQ(db_.GetSystemAutoUpdate(value), kDbOk);
    EXPECT_EQ(value, 1);
}

TEST_F(ClientLoginTest, SkinPathIsOneRow) {
    std::string path;
    ASSERT_EQ(db_.GetSkinPath(path), kDbOk);
    EXPECT_EQ(path, "/skin/Nocta");
    ASSERT_EQ(db_.SetSkinPath("/skin/蓝色"), kDbOk);
    EXPECT_EQ(Lines("select hex(SkinPath) from SkinConfig;"),
              std::vector<std::string>{Hex("/skin/蓝色")});
    ASSERT_EQ(db_.GetSkinPath(path), kDbOk);
    EXPECT_EQ(path, "/skin/蓝色");
    // 1025 characters are one over the limit. The call still succeeds, so a caller sees the
    // refusal only by its string keeping the earlier path.
    Run("delete from SkinConfig; insert into SkinConfig values('" + std::string(1025, 'p') + "');");
    EXPECT_EQ(db_.GetSkinPath(path), kDbOk);
    EXPECT_EQ(path, "/skin/蓝色") << "a path over 1024 characters is not taken";
}

TEST_F(ClientLoginTest, OemSettingOfTheGisKey) {
    // The arrays hold one byte more than the length passed, which leaves room for the terminator
    // after 1024 characters.
    char primary[1025] = "before";
    char secondary[1025] = "before";
    EXPECT_EQ(db_.GetOEMConfig(1, 2, primary, 1024, secondary, 1024), kDbErrUnknownKey);
    ASSERT_EQ(db_.GetOEMConfig(1, 1, primary, 1024, secondary, 1024), kDbOk);
    EXPECT_STREQ(primary, "0");
    EXPECT_STREQ(secondary, "");

    Run("update OEMConfig set PrimaryValue = 'abcdef' where OEMType = 1;");
    // The length of 5 goes with an array of 6. "abcdef" is not cut to fit: the old text stays and
    // the call returns kDbOk.
    char small[6] = "xy";
    ASSERT_EQ(db_.GetOEMConfig(1, 1, small, 5, secondary, 1024), kDbOk);
    EXPECT_STREQ(small, "xy") << "six characters do not fit a length of five";
    // The key is known but type 2 has no row, which is a different error from the unknown key
    // above.
    EXPECT_EQ(db_.GetOEMConfig(2, 1, primary, 1024, secondary, 1024), kDbErrNoRow);
}

TEST_F(ClientLoginTest, AlarmTypesFlagsAndSounds) {
    // The value 2 tells a comparison with 1 from a test for non-zero: type 1 must read as false
    // and type 2 as true.
    Run("update AlarmTypeInfo set bIsShowAlone = 2 where nAlarmType = 1;"
        "update AlarmTypeInfo set bIsShowAlone = 1 where nAlarmType = 2;");
    std::vector<ALARM_TYPE_INFO> types(1);
    ASSERT_EQ(db_.ReadAlarmTypeInfo(types), kDbOk);
    ASSERT_EQ(types.size(), 44u) << "43 types appended behind the caller's entry";
    EXPECT_EQ(types[1].nAlarmType, 1);
    EXPECT_FALSE(types[1].bIsShowAlone) << "only 1 is true";
    EXPECT_TRUE(types[2].bIsShowAlone);
    EXPECT_TRUE(types[1].bIsSubscibed);

    const std::string sound = "/声音/O'Brien.wav";
    ASSERT_EQ(db_.SaveAlarmSoundConfig(3, sound), kDbOk);
    EXPECT_EQ(Value("select hex(strPath) from AlarmTypeInfo where nAlarmType = 3;"), Hex(sound));
    EXPECT_EQ(db_.SaveAlarmSoundConfig(99, sound), kDbOk) << "no such type is no error";
}

TEST(ClientDatabaseClosedTest, WritesFailToBeginAndSayItReadsFail) {
    DatabaseConfig db;
    // Capturing starts before the write, because the message is printed while it fails to begin.
    // The comparison is exact, so the line must appear once and with nothing else.
    CaptureStdout();
    EXPECT_EQ(db.SaveSystemAutoUpdate(1), kDbErrBegin);
    EXPECT_EQ(GetCapturedStdout(), "begin transaction error!\n");
    int value = 0;
    EXPECT_EQ(db.GetSystemAutoUpdate(value), kDbErrQuery);
}

}  // namespace database_config_login_test
