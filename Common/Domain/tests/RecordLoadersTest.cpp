// Rows written into a real file by the sqlite3 program, read through the database wrapper
// and loaded into the records.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "Common/Database/SqliteDB.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/PasswordSeal.h"
#include "Common/Domain/RecordLoaders.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"

namespace {

using kvtest::ScopedEnv;
using kvtest::TempFolder;

// SQL ends a text literal at a single quote, so a quote inside the text is written twice: it's
// becomes 'it''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

// The columns carry no not-null or length rules, so the tests can store null, over-long text and
// words in integer columns. Inserts without a column list depend on the column order given here.
const char kSchema[] =
    "create table Cavel(iUserNo integer, ConfigKey text, PrimaryValue text, "
    "SecondaryValue text, Description text);"
    "create table AutoLogin(ServerIp text, PortNum integer, UserName text, Password text, "
    "LocalIp text, AVPort integer, Protocol integer, IsAutoLogin integer);"
    "create table ViewStatus(iUserNo integer, WndNo integer, CameraId text, "
    "IsRecording integer);"
    "create table DownloadInfo(iUserNo integer, CameraId text, StartTime integer, "
    "EndTime integer, Target integer, RecordSize integer, FilePath text, Status integer);"
    "create table log_info(nId integer primary key autoincrement, szPlatformId text, "
    "nType integer, nLogType integer, szDesc text, szNote text, szUserNo text, "
    "szUserName text, nTime integer);";

class RecordLoadersTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a file
    // without tables.
    void SetUp() override {
        const auto made = kvtest::RunSqlite3(path_, kSchema);
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }

    // ASSERT leaves this helper but not the calling test, so after a failed insert the test goes
    // on and may report further failures.
    void Write(const std::string& sql) {
        const auto written = kvtest::RunSqlite3(path_, sql);
        ASSERT_EQ(written.exitCode, 0) << written.output;
    }

    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // returning SqlResultSet. The rows must stand on their own: db is destroyed on return, while
    // the tests go on reading the result.
    SqlResultSet Read(const char* sql) {
        SqliteDBMS db;
        SqlResultSet rows;
        EXPECT_TRUE(db.SetPath(path_.c_str()));
        EXPECT_TRUE(db.Open());
        EXPECT_EQ(db.Query(sql, &rows), 0);
        return rows;
    }

    void WriteLogin(const std::string& userName, const std::string& password,
                    const char* isAutoLogin) {
        Write("insert into AutoLogin values('10.0.0.1', 5060, " + Quoted(userName) + ", " +
              Quoted(password) + ", '127.0.0.1', 9000, 2, " + isAutoLogin + ");");
    }

    // Members are built in this order and destroyed in reverse. folder_ has to come first because
    // config_ and path_ are made from it. config_ points XDG_CONFIG_HOME at the same folder before
    // the test body seals or loads a password.
    TempFolder folder_;
    ScopedEnv config_{"XDG_CONFIG_HOME", folder_.Path()};
    const std::string path_ = folder_.File("local.db");
};

// Text is dropped per column, not per row: 1024 characters fit PrimaryValue and 1025 do not, yet
// the neighbours of the over-long text still load. ConfigKey likewise refuses 33 characters.
TEST_F(RecordLoadersTest, SettingsSkipOnlyTheTextThatDoesNotFit) {
    const std::string longest(1024, 'v');
    const std::string tooLong(1025, 'w');
    Write("insert into Cavel values(1, 'Skin', " + Quoted(tooLong) +
          ", 'second', '说明');"
          "insert into Cavel values(1, 'Folder', " +
          Quoted(longest) +
          ", null, null);"
          "insert into Cavel values(1, " +
          Quoted(std::string(33, 'k')) + ", 'x', 'y', 'z');");
    SqlResultSet rows = Read("select * from Cavel order by rowid;");
    std::vector<KvDOMAIN::Cavel> list;
    LoadRecordRows(rows, list);
    ASSERT_EQ(list.size(), 3u);

    EXPECT_STREQ(list[0].ConfigKey, "Skin");
    EXPECT_STREQ(list[0].PrimaryValue, "");
    EXPECT_STREQ(list[0].SecondaryValue, "second");
    EXPECT_STREQ(list[0].Description, "说明");

    EXPECT_EQ(std::string(list[1].PrimaryValue), longest);
    EXPECT_STREQ(list[1].SecondaryValue, "");  // NULL reads as the empty text
    EXPECT_STREQ(list[1].Description, "");

    EXPECT_STREQ(list[2].ConfigKey, "") << "a fresh record, nothing left from the row before";
    EXPECT_STREQ(list[2].PrimaryValue, "x");
    EXPECT_EQ(rows.currentRow, &rows.rows.front()) << "the caller's position stays";
}

// The caller's record is filled in place, so its old contents show what the row did not touch: 41
// characters do not fit UserName, and ExtraFlag has no column. The stored 2 becomes true because a
// nonzero number counts as set.
TEST_F(RecordLoadersTest, AutoLoginLoadsInPlaceAndKeepsWhatDoesNotFit) {
    std::string sealed;
    ASSERT_TRUE(SealPassword("secret", sealed));
    WriteLogin(std::string(41, 'u'), sealed, "2");
    SqlResultSet rows = Read("select * from AutoLogin;");

    KvDOMAIN::LoginInfo login;
    CopyText(login.UserName, "old user");
    login.ExtraFlag = true;
    ASSERT_TRUE(LoadLoginInfoRow(rows, login));
    EXPECT_STREQ(login.UserName, "old user");
    EXPECT_TRUE(login.ExtraFlag);
    EXPECT_TRUE(login.IsAutoLogin);
    EXPECT_STREQ(login.Password, "secret");
    EXPECT_STREQ(login.ServerIp, "10.0.0.1");
    EXPECT_EQ(login.PortNum, 5060);
    EXPECT_STREQ(login.LocalIp, "127.0.0.1");
    EXPECT_EQ(login.AVPort, 9000);
    EXPECT_EQ(login.Protocol, 2);
}

struct PasswordCase {
    const char* name;
    std::string stored;  // what the Password column holds; "<sealed:x>" seals x first
    bool loads;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of its argument; without it, a failure
// would print the bytes of the struct.
void PrintTo(const PasswordCase& c, std::ostream* out) { *out << c.name; }

class AutoLoginPassword : public RecordLoadersTest,
                          public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(AutoLoginPassword, ComesBackAsPlainTextOrKeepsTheOldOne) {
    std::string stored = GetParam().stored;
    const std::string mark = "<sealed:";
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    if (stored.rfind(mark, 0) == 0) {
        // "<sealed:secret>" has 15 characters and the mark has 8, so 15 - 8 - 1 = 6 remain:
        // secret. The result must be a separate string, as the next call overwrites stored.
        const std::string plain = stored.substr(mark.size(), stored.size() - mark.size() - 1);
        ASSERT_TRUE(SealPassword(plain.c_str(), stored));
    }
    // This has to follow the sealing. Turning A into B, and every other character into A,
    // guarantees a real change while the length stays the same. The case is found by its name, so
    // renaming it would switch the change off and the password would load.
    if (std::string(GetParam().name) == "Tampered") {
        char& middle = stored[stored.size() / 2];
        middle = middle == 'A' ? 'B' : 'A';
    }
    WriteLogin("user", stored, "0");
    SqlResultSet rows = Read("select * from AutoLogin;");

    KvDOMAIN::LoginInfo login;
    CopyText(login.Password, "old");
    EXPECT_EQ(LoadLoginInfoRow(rows, login), GetParam().loads);
    EXPECT_STREQ(login.Password, GetParam().expected);
    EXPECT_STREQ(login.UserName, "user") << "the rest of the row loads";
    EXPECT_FALSE(login.IsAutoLogin);
}

// Two outcomes must not be confused. A password over 20 characters, sealed or not, keeps the old
// text and still returns true; a sealed text that cannot be opened keeps it and returns false.
// Text without a seal is taken as it stands. The case names become parts of test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Forms, AutoLoginPassword,
    ::testing::Values(PasswordCase{"Sealed", "<sealed:密码pass>", true, "密码pass"},
                      PasswordCase{"SealedLongest", "<sealed:" + std::string(20, 'p') + ">", true,
                                   "pppppppppppppppppppp"},
                      PasswordCase{"SealedTooLong", "<sealed:" + std::string(21, 'p') + ">", true,
                                   "old"},
                      PasswordCase{"Legacy", "plain123", true, "plain123"},
                      PasswordCase{"LegacyTooLong", std::string(21, 'q'), true, "old"},
                      PasswordCase{"Tampered", "<sealed:secret>", false, "old"}),
    [](const auto& info) { return std::string(info.param.name); });

// A flag is true for a nonzero number, so 5 and -1 both count. Null and 'abc' read as 0. A
// CameraId of 20 characters fits, while one of 21 leaves the field empty.
TEST_F(RecordLoadersTest, ViewStatesReadFlagsAndNumbersAsDecimalText) {
    Write(
        "insert into ViewStatus values(1, 3, '34020000001310000001', 5);"
        "insert into ViewStatus values(1, 4, " +
        Quoted(std::string(21, '1')) +
        ", 0);"
        "insert into ViewStatus values(1, null, null, null);"
        "insert into ViewStatus values(1, 'abc', '', '-1');");
    SqlResultSet rows = Read("select WndNo, CameraId, IsRecording from ViewStatus order by rowid;");
    std::vector<KvDOMAIN::ViewStatus> list;
    LoadRecordRows(rows, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].WndNo, 3);
    EXPECT_STREQ(list[0].CameraId, "34020000001310000001");
    EXPECT_TRUE(list[0].IsRecording);
    EXPECT_EQ(list[1].WndNo, 4);
    EXPECT_STREQ(list[1].CameraId, "");
    EXPECT_FALSE(list[1].IsRecording);
    EXPECT_EQ(list[2].WndNo, 0);
    EXPECT_FALSE(list[2].IsRecording);
    EXPECT_EQ(list[3].WndNo, 0);
    EXPECT_TRUE(list[3].IsRecording);
}

// Numbers out of range are clamped, not wrapped: 99999999999 is above INT_MAX, 2147483647, and
// gives INT_MAX, while its negative gives INT_MIN.
TEST_F(RecordLoadersTest, DownloadsLoadEveryColumnAndHoldHugeNumbersAtTheEdge) {
    const std::string path = "/home/user/录像/大门.mp4";
    Write(
        "insert into DownloadInfo values(1, '34020000001310000001', 1700000000, 1700003600, "
        "1, 2048, " +
        Quoted(path) +
        ", 2);"
        "insert into DownloadInfo values(1, 'c', 99999999999, -99999999999, 0, 0, " +
        Quoted("/" + std::string(260, 'p')) + ", 0);");
    SqlResultSet rows = Read("select * from DownloadInfo order by rowid;");
    std::vector<KvDOMAIN::DownloadInfo> list;
    LoadRecordRows(rows, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].CameraId, "34020000001310000001");
    EXPECT_EQ(list[0].StartTime, 1700000000);
    EXPECT_EQ(list[0].EndTime, 1700003600);
    EXPECT_EQ(list[0].Target, 1);
    EXPECT_EQ(list[0].RecordSize, 2048);
    EXPECT_EQ(std::string(list[0].FilePath), path);
    EXPECT_EQ(list[0].Status, 2);
    EXPECT_EQ(list[1].StartTime, INT_MAX);
    EXPECT_EQ(list[1].EndTime, INT_MIN);
    EXPECT_STREQ(list[1].FilePath, "") << "261 characters do not fit";
}

// 4102444800 is above INT_MAX, so clamping nTime to int, as happens to the download times, would
// fail here. The inserts leave out nId, which the database assigns as 1 and then 2 in the new
// table.
TEST_F(RecordLoadersTest, LogEntriesKeepLongTextsAndSixtyFourBitTimes) {
    const std::string description(2000, 'd');
    Write(
        "insert into log_info(szPlatformId, nType, nLogType, szDesc, szNote, szUserNo, "
        "szUserName, nTime) values('34020000002000000001', 1, 4, " +
        Quoted(description) +
        ", '成功', '7', '张三', 4102444800);"
        "insert into log_info(szPlatformId, nType, szDesc) values(" +
        Quoted(std::string(21, 'p')) + ", 2, 'it''s');");
    SqlResultSet rows = Read("select * from log_info order by nId;");

    std::vector<CLocalLogInfo> entries;
    LoadRecordRows(rows, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].szPlatformId, "34020000002000000001");
    EXPECT_EQ(entries[0].nType, 1);
    EXPECT_EQ(entries[0].nLogType, 4);
    EXPECT_EQ(entries[0].szDesc, description);
    EXPECT_EQ(entries[0].szNote, "成功");
    EXPECT_EQ(entries[0].szUserNo, "7");
    EXPECT_EQ(entries[0].szUserName, "张三");
    EXPECT_EQ(entries[0].nTime, 4102444800LL);
    EXPECT_EQ(entries[0].nId, 1);
    EXPECT_STREQ(entries[1].szPlatformId, "");
    EXPECT_EQ(entries[1].szDesc, "it's");
    EXPECT_EQ(entries[1].nId, 2);

    // The same rows are loaded again into the other log type, which works because loading leaves
    // the caller's position where it was.
    std::vector<KvDOMAIN::LocalLogInfo> readBack;
    LoadRecordRows(rows, readBack);
    ASSERT_EQ(readBack.size(), 2u);
    EXPECT_EQ(readBack[0].nTime, 4102444800LL);
    EXPECT_EQ(readBack[0].szUserName, "张三");
    EXPECT_EQ(readBack[1].nType, 2);
}

// Columns cannot be matched by their place in the table: UserName comes first in this result but
// third in AutoLogin. The table holds 1 for IsAutoLogin, but as that column was not selected, the
// field keeps its default of false.
TEST_F(RecordLoadersTest, AColumnTheQueryLeftOutLeavesItsField) {
    WriteLogin("user", "pw", "1");
    SqlResultSet rows = Read("select UserName from AutoLogin;");
    KvDOMAIN::LoginInfo login;
    CopyText(login.ServerIp, "keep");
    login.PortNum = 7;
    CopyText(login.Password, "keep too");
    ASSERT_TRUE(LoadLoginInfoRow(rows, login));
    EXPECT_STREQ(login.UserName, "user");
    EXPECT_STREQ(login.ServerIp, "keep");
    EXPECT_EQ(login.PortNum, 7);
    EXPECT_STREQ(login.Password, "keep too");
    EXPECT_FALSE(login.IsAutoLogin);
}

TEST_F(RecordLoadersTest, AnEmptyResultLoadsNothing) {
    SqlResultSet rows = Read("select * from Cavel;");
    std::vector<KvDOMAIN::Cavel> list;
    LoadRecordRows(rows, list);
    EXPECT_TRUE(list.empty());
    KvDOMAIN::LoginInfo login;
    CopyText(login.UserName, "keep");
    SqlResultSet none = Read("select * from AutoLogin;");
    // True means that nothing failed, not that a row was found. With an empty result the record
    // stays as it was, so a caller cannot tell the two cases apart from the return value.
    EXPECT_TRUE(LoadLoginInfoRow(none, login));
    EXPECT_STREQ(login.UserName, "keep");
}

}  // namespace
