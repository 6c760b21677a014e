/*
 * Runs statements with bound values on a real SQLite file and checks what was stored from two
 * sides: through the same connection and through the separate sqlite3 program. The fixture creates
 * the table with that program, because Open never creates a database, and then opens the
 * connection under test. Beyond the round trip of values, the tests fix which calls are refused
 * before the first step, so that a refused call leaves the table untouched.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Common/Database/SqliteDB.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"

namespace {

using kvtest::RunSqlite3;
using kvtest::Sqlite3Value;

std::string Hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (unsigned char c : bytes) {
        // Two digits and the terminator fill the buffer; the unsigned char keeps a byte such as
        // 0xD3 from being widened to a negative number.
        std::snprintf(digits, sizeof(digits), "%02X", c);
        out += digits;
    }
    return out;
}

class SqliteBoundStatementTest : public testing::Test {
protected:
    void SetUp() override {
        dbPath_ = folder_.File("log.db");
        // vAny has no declared type, so SQLite stores a value there with the type it was bound
        // with.
        ASSERT_EQ(RunSqlite3(dbPath_,
                             "create table t(id integer primary key, szName text,"
                             " nValue integer, szNote text, vAny);")
                      .exitCode,
                  0);
        ASSERT_TRUE(db_.SetPath(dbPath_.c_str()));
        ASSERT_TRUE(db_.Open());
    }

    int CountRows() { return std::stoi(Sqlite3Value(dbPath_, "select count(*) from t;")); }

    kvtest::TempFolder folder_;
    std::string dbPath_;
    // Declared last and so destroyed first: the connection closes before folder_ goes.
    SqliteDBMS db_;
};

TEST_F(SqliteBoundStatementTest, TextsWithQuotesAndSqlAreStoredLiterally) {
    const std::vector<std::string> texts = {
        "O'Brien", "O''Brien", "x'); drop table t;--", "\"quoted\"", "用户日志", "", "a\nb",
        "%s%n%d",  "\\';",
    };
    for (const std::string& text : texts) {
        ASSERT_EQ(db_.Execute("insert into t(szNote) values(?);", {text}), SQLITE_OK) << text;
    }
    ASSERT_EQ(CountRows(), static_cast<int>(texts.size()));
    for (const std::string& text : texts) {
        SqlResultSet rs;
        // The empty text must match here too: it is bound as a text of length zero, whereas NULL
        // would never satisfy the =.
        ASSERT_EQ(db_.Query("select szNote, hex(szNote) as h from t where szNote = ?;", {text}, rs),
                  SQLITE_OK);
        ASSERT_EQ(rs.rows.size(), 1u) << text;
        EXPECT_EQ(std::string(rs.GetValue("szNote")), text);
        EXPECT_EQ(std::string(rs.GetValue("h")), Hex(text));  // GBK bytes kept, not re-encoded
    }
}

TEST_F(SqliteBoundStatementTest, ValuesKeepTheirTypes) {
    // 1LL << 40 is 1099511627776, beyond 32 bits, so a narrowing on the way in or out would show.
    ASSERT_EQ(
        db_.Execute("insert into t(szName, nValue, vAny) values(?, ?, ?);", {"12", 1LL << 40, 2.5}),
        SQLITE_OK);
    ASSERT_EQ(db_.Execute("insert into t(szName, nValue, vAny) values(?, ?, ?);",
                          {SqlValue(), -5, static_cast<const char*>(nullptr)}),
              SQLITE_OK);
    EXPECT_EQ(Sqlite3Value(dbPath_,
                           "select group_concat(typeof(szName) || ',' || typeof(nValue) || ',' ||"
                           " typeof(vAny), ';') from t;"),
              "text,integer,real;null,integer,null");
    SqlResultSet rs;
    ASSERT_EQ(db_.Query("select nValue, vAny from t where nValue = ?;", {1LL << 40}, rs),
              SQLITE_OK);
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_STREQ(rs.GetValue("nValue"), "1099511627776");
    EXPECT_STREQ(rs.GetValue("vAny"), "2.5");
}

TEST_F(SqliteBoundStatementTest, RowsFillTheSetLikeTextQueries) {
    ASSERT_EQ(
        RunSqlite3(dbPath_, "insert into t(szName, nValue) values('a', 1), ('b', 2), ('c', 3);")
            .exitCode,
        0);
    SqlResultSet rs;
    ASSERT_EQ(
        db_.Query("select szName, nValue, szNote from t where nValue >= ? order by id;", {2}, rs),
        SQLITE_OK);
    EXPECT_EQ(rs.columns, (std::vector<std::string>{"szName", "nValue", "szNote"}));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[1], (std::vector<std::string>{"c", "3", ""}));
    EXPECT_EQ(rs.currentRow, &rs.rows[0]);

    SqlResultSet none;
    ASSERT_EQ(db_.Query("select szName from t where nValue > ?;", {9}, none), SQLITE_OK);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.columns.empty());
    EXPECT_EQ(none.currentRow, nullptr);
}

TEST_F(SqliteBoundStatementTest, PlaceholderCountMustMatchTheValues) {
    // Two placeholders against one value, then one against two, then none against one: the counts
    // are compared before anything runs.
    EXPECT_EQ(db_.Execute("insert into t(szName, nValue) values(?, ?);", {"only one"}),
              SQLITE_RANGE);
    EXPECT_EQ(db_.Execute("insert into t(szName) values(?);", {"one", "two"}), SQLITE_RANGE);
    EXPECT_EQ(db_.Execute("insert into t(szName) values('no placeholder');", {"x"}), SQLITE_RANGE);
    EXPECT_EQ(CountRows(), 0);
}

TEST_F(SqliteBoundStatementTest, OnlyOneStatementRunsPerCall) {
    // The second statement is found by preparing the text after the first semicolon; text that
    // fails to prepare, like garbage, is refused as well.
    EXPECT_EQ(db_.Execute("insert into t(szName) values(?); drop table t;", {"a"}), SQLITE_MISUSE);
    EXPECT_EQ(db_.Execute("insert into t(szName) values(?); garbage", {"a"}), SQLITE_MISUSE);
    EXPECT_EQ(CountRows(), 0);  // the table is still there and nothing was inserted

    // The extra semicolon and the blanks are skipped, and the remaining comment prepares to no
    // statement, so the insert runs.
    EXPECT_EQ(db_.Execute("insert into t(szName) values(?);;  -- trailing note\n", {"a"}),
              SQLITE_OK);
    EXPECT_EQ(db_.Execute("  -- nothing to run\n", {}), SQLITE_OK);
    EXPECT_EQ(db_.Execute("selec ?;", {"a"}), SQLITE_ERROR);
    EXPECT_EQ(CountRows(), 1);
    EXPECT_EQ(db_.getLastInsertRowId(), 1);
}

}  // namespace
