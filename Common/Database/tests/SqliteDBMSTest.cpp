/*
 * Exercises SqliteDBMS against real files: paths and opening, text queries, error codes, and
 * waiting for a lock held by another process. The fixture only creates client.db with the sqlite3
 * program; each test makes its own connection, since several need it closed or pointed elsewhere.
 * Results are read back through a result set or through the sqlite3 program, which sees only
 * committed data. Open reports a failed attempt on standard output, so the tests of failing opens
 * capture the output around the call.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "Common/Database/SqliteDB.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"

namespace {

using kvtest::RunSqlite3;
using kvtest::Sqlite3Value;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class SqliteDBMSTest : public testing::Test {
protected:
    void SetUp() override {
        dbPath_ = folder_.File("client.db");
        ASSERT_EQ(RunSqlite3(dbPath_,
                             "create table t(id integer primary key, szName text unique,"
                             " nValue integer, szNote text);")
                      .exitCode,
                  0);
    }

    bool OpenDb(SqliteDBMS& db) { return db.SetPath(dbPath_.c_str()) && db.Open(); }

    kvtest::TempFolder folder_;
    std::string dbPath_;
};

TEST_F(SqliteDBMSTest, SetPathRefusesNullAndOverlongPathsAndKeepsTheOldOne) {
    SqliteDBMS db;
    EXPECT_FALSE(db.SetPath(nullptr));
    ASSERT_TRUE(db.SetPath(dbPath_.c_str()));
    // 256 bytes leave no room for the terminator, while the 255 further down just fit.
    EXPECT_FALSE(db.SetPath(std::string(SqliteDBMS::kPathSize, 'a').c_str()));
    EXPECT_TRUE(db.Open());  // still the path set before
    EXPECT_TRUE(db.SetPath(std::string(SqliteDBMS::kPathSize - 1, 'a').c_str()));
}

TEST_F(SqliteDBMSTest, OpenWithoutPathFailsWithoutTryingAFile) {
    SqliteDBMS db;
    CaptureStdout();
    // An empty path returns before the lock and the message, hence the empty output below.
    EXPECT_FALSE(db.Open());
    EXPECT_TRUE(db.SetPath(""));
    EXPECT_FALSE(db.Open());
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_FALSE(db.Close());
}

TEST_F(SqliteDBMSTest, MissingFileIsNotCreatedAndOpenReportsIt) {
    const std::string missing = folder_.File("absent.db");
    SqliteDBMS db;
    ASSERT_TRUE(db.SetPath(missing.c_str()));
    CaptureStdout();
    EXPECT_FALSE(db.Open());
    EXPECT_EQ(GetCapturedStdout(), "open database (" + missing + ") error\n");
    EXPECT_FALSE(kvtest::FileExists(missing));
    // The failed open left no handle, and RunText answers that with SQLITE_MISUSE without calling
    // SQLite.
    EXPECT_EQ(db.Execute("select 1;"), SQLITE_MISUSE);
}

TEST_F(SqliteDBMSTest, PathInTheSystemCodePageOpensTheFileUnderItsUtf8Name) {
    const std::string gbkName = "用户日志.db";  // GBK bytes, as callers hold paths
    const std::string utf8Name = u8"用户日志.db";
    // The two literals must differ in their bytes, or the test would pass without any conversion
    // taking place.
    ASSERT_NE(gbkName, utf8Name);
    ASSERT_EQ(RunSqlite3(folder_.File(utf8Name), "create table v(ver); insert into v values('7');")
                  .exitCode,
              0);

    SqliteDBMS db;
    ASSERT_TRUE(db.SetPath(folder_.File(gbkName).c_str()));
    ASSERT_TRUE(db.Open());
    SqlResultSet rs;
    ASSERT_EQ(db.Query("select ver from v;", &rs), SQLITE_OK);
    EXPECT_STREQ(rs.GetValue("ver"), "7");
    EXPECT_FALSE(kvtest::FileExists(folder_.File(gbkName)));
}

TEST_F(SqliteDBMSTest, PathThatIsNotValidInTheCodePageIsRefused) {
    const std::string bad = folder_.File("\x81.db");  // a lead byte with no trail byte
    SqliteDBMS db;
    // SetPath checks the length only; the conversion that rejects the byte happens in Open.
    ASSERT_TRUE(db.SetPath(bad.c_str()));
    CaptureStdout();
    EXPECT_FALSE(db.Open());
    EXPECT_EQ(GetCapturedStdout(), "open database (" + bad + ") error\n");
}

TEST_F(SqliteDBMSTest, PathWhoseUtf8FormExceedsItsRoomIsRefused) {
    // Three folders of 32 double-byte characters: under 256 bytes in GBK, over 300 in UTF-8.
    std::string gbk = folder_.Path();
    std::string utf8 = folder_.Path();
    for (int level = 0; level < 3; ++level) {
        gbk += "/";
        utf8 += "/";
        for (int i = 0; i < 32; ++i) {
            gbk += "库";
            utf8 += u8"库";
        }
        ASSERT_TRUE(std::filesystem::create_directory(utf8));
    }
    gbk += "/a.db";
    utf8 += "/a.db";
    // The folders and the file name add 3 * 65 + 5 = 200 bytes in GBK and 3 * 97 + 5 = 296 in
    // UTF-8, so both checks hold for a temporary folder path of 5 to 55 bytes.
    ASSERT_LT(gbk.size(), SqliteDBMS::kPathSize);
    ASSERT_GT(utf8.size(), SqliteDBMS::kMaxUtf8PathBytes);
    // With the file really there, the failure below comes from the length limit and not from a
    // missing file.
    ASSERT_EQ(RunSqlite3(utf8, "create table v(ver);").exitCode, 0);

    SqliteDBMS db;
    ASSERT_TRUE(db.SetPath(gbk.c_str()));
    CaptureStdout();
    EXPECT_FALSE(db.Open());
    EXPECT_EQ(GetCapturedStdout(), "open database (" + gbk + ") error\n");
}

TEST_F(SqliteDBMSTest, RowsComeBackAsTextsWithNullAsEmptyText) {
    ASSERT_EQ(RunSqlite3(dbPath_,
                         "insert into t(szName, nValue, szNote) values('cam1', 42, null);"
                         "insert into t(szName, nValue, szNote) values('cam2', -7, 'x');")
                  .exitCode,
              0);
    SqliteDBMS db;
    ASSERT_TRUE(OpenDb(db));
    SqlResultSet rs;
    ASSERT_EQ(db.Query("select szName, nValue, szNote, 1.5 as fRatio from t order by id;", &rs),
              SQLITE_OK);
    EXPECT_EQ(rs.columns, (std::vector<std::string>{"szName", "nValue", "szNote", "fRatio"}));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0], (std::vector<std::string>{"cam1", "42", "", "1.5"}));
    EXPECT_EQ(rs.rows[1], (std::vector<std::string>{"cam2", "-7", "x", "1.5"}));
    ASSERT_EQ(rs.currentRow, &rs.rows[0]);
    EXPECT_STREQ(rs.GetValue("szNote"), "");
    EXPECT_EQ(rs.GetValue("SZNOTE"), nullptr);
}

TEST_F(SqliteDBMSTest, ColumnNamesComeFromTheFirstRowOnly) {
    SqliteDBMS db;
    ASSERT_TRUE(OpenDb(db));
    SqlResultSet rs;
    ASSERT_EQ(db.Query("select 1 as a, 2 as b;", &rs), SQLITE_OK);
    // The set is not cleared between queries: the row 3, 4 is appended, the names a and b stay,
    // and currentRow is set to the first row again because the append may have moved the rows.
    ASSERT_EQ(db.Query("select 3 as c, 4 as d;", &rs), SQLITE_OK);
    EXPECT_EQ(rs.columns, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.currentRow, &rs.rows[0]);
    rs.currentRow = &rs.rows[1];
    EXPECT_STREQ(rs.GetValue("a"), "3");
}

TEST_F(SqliteDBMSTest, QueryWithoutRowsLeavesTheSetEmpty) {
    SqliteDBMS db;
    ASSERT_TRUE(OpenDb(db));
    SqlResultSet rs;
    // SQLite calls the row callback once per row, so with no rows the column names are never
    // filled in.
    ASSERT_EQ(db.Query("select szName from t;", &rs), SQLITE_OK);
    EXPECT_TRUE(rs.rows.empty());
    EXPECT_TRUE(rs.columns.empty());
    EXPECT_EQ(rs.GetValue("szName"), nullptr);
}

TEST_F(SqliteDBMSTest, NullArgumentsAndClosedConnectionsAreRefused) {
    SqliteDBMS db;
    SqlResultSet rs;
    EXPECT_EQ(db.Execute("select 1;"), SQLITE_MISUSE);
    EXPECT_EQ(db.Execute("select 1;", {}), SQLITE_MISUSE);
    ASSERT_TRUE(OpenDb(db));
    // The null checks come before the handle is looked at and give kErrInvalidCall, whereas a
    // closed connection gives SQLITE_MISUSE.
    EXPECT_EQ(db.Query(nullptr, &rs), -1);
    EXPECT_EQ(db.Query("select 1;", nullptr), -1);
    EXPECT_EQ(db.Execute(nullptr), -1);
    EXPECT_EQ(db.Query(nullptr, {}, rs), -1);
    EXPECT_EQ(db.Execute(nullptr, {}), -1);
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.Close());
    EXPECT_EQ(db.Query("select 1;", &rs), SQLITE_MISUSE);
    EXPECT_EQ(db.getLastInsertRowId(), -1);
}

TEST_F(SqliteDBMSTest, StatementErrorsReturnTheSqliteCode) {
    SqliteDBMS db;
    ASSERT_TRUE(OpenDb(db));
    EXPECT_EQ(db.Execute("selec 1;"), SQLITE_ERROR);
    EXPECT_EQ(db.Execute("insert into t(szName) values('a');"), SQLITE_OK);
    EXPECT_EQ(db.Execute("insert into t(szName) values('a');"), SQLITE_CONSTRAINT);
    // The bound form runs through sqlite3_step instead of sqlite3_exec, yet must report the same
    // code as the text form above.
    EXPECT_EQ(db.Execute("insert into t(szName) values(?);", {"a"}), SQLITE_CONSTRAINT);
}

TEST_F(SqliteDBMSTest, FileThatIsNotADatabaseGivesAnErrorOnItsFirstStatement) {
    const std::string junk = folder_.File("junk.db");
    {
        // The enclosing block closes the stream, so all 512 * 15 = 7680 bytes are written before
        // the file is opened.
        std::ofstream file(junk, std::ios::binary);
        for (int i = 0; i < 512; ++i) file << "not a database ";
    }
    SqliteDBMS db;
    ASSERT_TRUE(db.SetPath(junk.c_str()));
    // SQLite does not read the header on opening, so the junk shows only with the first statement.
    ASSERT_TRUE(db.Open());
    SqlResultSet rs;
    EXPECT_EQ(db.Query("select * from t;", &rs), SQLITE_NOTADB);
    EXPECT_TRUE(rs.rows.empty());
}

TEST_F(SqliteDBMSTest, ExecuteRunsEveryStatementOfItsText) {
    SqliteDBMS db;
    ASSERT_TRUE(OpenDb(db));
    // sqlite3_exec runs all three statements in turn; the variant with bound values would refuse
    // this text.
    ASSERT_EQ(db.Execute("insert into t(szName) values('a'); insert into t(szName) values('b');"
                         " update t set nValue = 5;"),
              SQLITE_OK);
    EXPECT_EQ(Sqlite3Value(dbPath_, "select group_concat(szName || nValue) from t;"), "a5,b5");
    EXPECT_EQ(db.getLastInsertRowId(), 2);
}

TEST_F(SqliteDBMSTest, ReopeningKeepsOneWorkingConnection) {
    SqliteDBMS db;
    ASSERT_TRUE(OpenDb(db));
    // The new connection is opened first, then the previous one is closed and replaced.
    ASSERT_TRUE(db.Open());
    EXPECT_EQ(db.Execute("insert into t(szName) values('a');"), SQLITE_OK);
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.Close());

    // A failed reopen keeps no connection.
    ASSERT_TRUE(db.Open());
    ASSERT_TRUE(db.SetPath(folder_.File("absent.db").c_str()));
    CaptureStdout();
    EXPECT_FALSE(db.Open());
    GetCapturedStdout();
    EXPECT_EQ(db.Execute("select 1;"), SQLITE_MISUSE);
    EXPECT_FALSE(db.Close());
}

TEST_F(SqliteDBMSTest, WaitsForAnotherProcessThatHoldsTheFile) {
    kvtest::Sqlite3Session other(dbPath_);
    // The .print is handled after begin immediate, so its line tells that the statement is done
    // and the insert will meet a held write lock.
    other.Send("begin immediate;\n.print locked\n");
    ASSERT_EQ(other.ReadLine(), "locked");

    SqliteDBMS db;
    ASSERT_TRUE(OpenDb(db));
    // The future is declared after db and its destructor waits for the task, so the captured
    // reference stays valid even when an assertion leaves the test early.
    auto insert = std::async(std::launch::async, [&db] {
        return db.Execute("insert into t(szName) values(?);", {"waited"});
    });
    // Without a busy timeout the insert would fail with SQLITE_BUSY at once.
    EXPECT_EQ(insert.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    other.Send("commit;\n.print released\n");
    ASSERT_EQ(other.ReadLine(), "released");
    // 20 seconds exceed the busy timeout of 10, so a refused insert would also have returned by
    // then and show its code below.
    ASSERT_EQ(insert.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(insert.get(), SQLITE_OK);
    EXPECT_EQ(Sqlite3Value(dbPath_, "select szName from t;"), "waited");
}

}  // namespace
