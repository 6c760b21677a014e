/*
 * Checks how SqliteDBMS transactions nest, keep other threads and connections out, and end, using
 * a real database file in a temporary folder. Each test starts with an empty table t and one open
 * connection, db_; the tests about contention open more connections to the same file. Outcomes are
 * judged from two sides: the return codes on the connection, and what a separate sqlite3 run can
 * read from the file. The order of calls matters, because begin, commit and rollback change the
 * nesting depth on which the next check relies. Work on other threads hands its result back
 * through a join or a future, and the assertions run on the test's own thread.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "Common/Database/SqliteDB.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"

namespace {

using kvtest::RunSqlite3;
using kvtest::Sqlite3Value;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The kernel's thread id, which is the number the expected messages carry as TransationPid and
// pid.
uint32_t ThreadNumber() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// Upper bound for waits that should finish. wait_for returns as soon as the result is ready, so a
// passing run does not spend these seconds.
constexpr auto kDeadline = std::chrono::seconds(20);
// Long enough for a call that does not wait to have returned.
constexpr auto kStillWaiting = std::chrono::milliseconds(300);

// Builds the line expected on stdout when a thread that does not own the transaction calls the
// operation. The tests compare it whole, so spelling, spacing and the closing newline all count.
// Owner 0 is the value expected when no transaction is open.
std::string ForeignCallText(const char* operation, uint32_t owner, uint32_t caller) {
    return std::string("SqliteDBMS::Call ") + operation +
           " before beginTransaction,TransationPid=" + std::to_string(owner) +
           ",pid=" + std::to_string(caller) + "\n";
}

class SqliteTransactionTest : public testing::Test {
protected:
    // The table is created before db_ connects, so the tests find it in place. The ASSERT macros
    // stop a test whose database could not be set up.
    void SetUp() override {
        dbPath_ = folder_.File("client.db");
        ASSERT_EQ(
            RunSqlite3(dbPath_, "create table t(id integer primary key, szName text);").exitCode,
            0);
        ASSERT_TRUE(Connect(db_));
    }

    bool Connect(SqliteDBMS& db) { return db.SetPath(dbPath_.c_str()) && db.Open(); }
    int Insert(SqliteDBMS& db, const std::string& name) {
        return db.Execute("insert into t(szName) values(?);", {name});
    }
    // Counted by a separate process: only committed rows.
    int CommittedRows() { return std::stoi(Sqlite3Value(dbPath_, "select count(*) from t;")); }

    // Members are destroyed in reverse order, so db_ goes before the folder that holds its file.
    kvtest::TempFolder folder_;
    std::string dbPath_;
    SqliteDBMS db_;
};

TEST_F(SqliteTransactionTest, NestedTransactionIsVisibleOnlyAfterTheOuterCommit) {
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    // SQLITE_OK is itself 0, so both begins return the same value; the nesting shows only in the
    // commits below.
    ASSERT_EQ(db_.beginTransaction(), 0);
    ASSERT_EQ(Insert(db_, "a"), SQLITE_OK);
    EXPECT_EQ(db_.getLastInsertRowId(), 1);
    // Depth goes from 2 to 1 here, so the row must still be invisible outside. The next commit
    // takes it from 1 to 0 and publishes the row.
    EXPECT_EQ(db_.commitTransaction(), 0);
    EXPECT_EQ(CommittedRows(), 0);
    EXPECT_EQ(db_.commitTransaction(), SQLITE_OK);
    EXPECT_EQ(CommittedRows(), 1);

    CaptureStdout();
    EXPECT_EQ(db_.commitTransaction(), -1);  // nothing open any more
    const uint32_t self = ThreadNumber();
    EXPECT_EQ(GetCapturedStdout(), ForeignCallText("commitTransaction", 0, self));
}

TEST_F(SqliteTransactionTest, RollbackAtDepthTwoUndoesEveryLevel) {
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    ASSERT_EQ(Insert(db_, "outer"), SQLITE_OK);
    ASSERT_EQ(db_.beginTransaction(), 0);
    ASSERT_EQ(Insert(db_, "inner"), SQLITE_OK);
    // One rollback at depth 2 ends both levels, unlike commit, which steps out one level at a
    // time. The second call finds nothing open and returns 0, where a commit would return -1.
    EXPECT_EQ(db_.rollbackTransation(), SQLITE_OK);
    EXPECT_EQ(db_.rollbackTransation(), 0);  // depth 0 now
    EXPECT_EQ(CommittedRows(), 0);

    // Depth 0 for real: a new transaction starts cleanly and commits on its own.
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    ASSERT_EQ(Insert(db_, "again"), SQLITE_OK);
    EXPECT_EQ(db_.commitTransaction(), SQLITE_OK);
    EXPECT_EQ(Sqlite3Value(dbPath_, "select group_concat(szName) from t;"), "again");
}

TEST_F(SqliteTransactionTest, ThreadThatNeverBeganCannotEndTheOwnersTransaction) {
    const uint32_t owner = ThreadNumber();
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    ASSERT_EQ(Insert(db_, "owned"), SQLITE_OK);

    // Filled by the other thread and read only after join, which orders the accesses, so no lock
    // is needed.
    struct Answers {
        int commit, rollback, rowId;
        uint32_t thread;
        std::string printed;
    } answers{};
    std::thread other([&] {
        // The capture covers stdout for the whole process. The owner is blocked in join meanwhile,
        // so the text holds just the messages of these three calls, in call order.
        CaptureStdout();
        answers.commit = db_.commitTransaction();
        answers.rollback = db_.rollbackTransation();
        answers.rowId = db_.getLastInsertRowId();
        answers.printed = GetCapturedStdout();
        answers.thread = ThreadNumber();
    });
    other.join();

    EXPECT_EQ(answers.commit, -1);
    EXPECT_EQ(answers.rollback, -1);
    EXPECT_EQ(answers.rowId, -1);
    EXPECT_EQ(answers.printed, ForeignCallText("commitTransaction", owner, answers.thread) +
                                   ForeignCallText("rollbackTransation", owner, answers.thread) +
                                   ForeignCallText("getLastInsertRowId", owner, answers.thread));
    // The owner still owns it: its reads and its commit go through.
    EXPECT_EQ(db_.getLastInsertRowId(), 1);
    EXPECT_EQ(CommittedRows(), 0);
    EXPECT_EQ(db_.commitTransaction(), SQLITE_OK);
    EXPECT_EQ(CommittedRows(), 1);
}

TEST_F(SqliteTransactionTest, OtherThreadsWaitForTheOpenTransaction) {
    // Declared before the futures on purpose: a future from std::async waits for its task when
    // destroyed, so second outlives the thread that uses it.
    SqliteDBMS second;
    ASSERT_TRUE(Connect(second));
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    ASSERT_EQ(Insert(db_, "first"), SQLITE_OK);

    auto statement = std::async(std::launch::async, [&] { return Insert(second, "second"); });
    auto begin = std::async(std::launch::async, [&] {
        SqliteDBMS third;
        if (!Connect(third) || third.beginTransaction() != SQLITE_OK) return std::string("failed");
        SqlResultSet rs;  // inside its own transaction it sees what the owner committed
        third.Query("select szName from t order by id limit 1;", &rs);
        const std::string seen = rs.rows.empty() ? "" : rs.rows[0][0];
        return third.commitTransaction() == SQLITE_OK ? seen : std::string("commit failed");
    });
    // Both tasks were started before this wait, so the 300 ms count for both and the check on
    // begin needs no further time.
    EXPECT_EQ(statement.wait_for(kStillWaiting), std::future_status::timeout);
    EXPECT_EQ(begin.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    // The owner can go on writing while the others wait. Its two rows plus the one from second
    // make the 3 rows counted at the end.
    ASSERT_EQ(Insert(db_, "first-b"), SQLITE_OK);
    ASSERT_EQ(db_.commitTransaction(), SQLITE_OK);
    ASSERT_EQ(statement.wait_for(kDeadline), std::future_status::ready);
    ASSERT_EQ(begin.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(statement.get(), SQLITE_OK);
    EXPECT_EQ(begin.get(), "first");
    EXPECT_EQ(CommittedRows(), 3);
}

TEST_F(SqliteTransactionTest, TwoThreadsWritingInTransactionsLoseNothing) {
    constexpr int kTransactions = 40;
    constexpr int kRowsEach = 3;
    // Each step that can fail has its own negative code, so a failed comparison on the test's
    // thread tells where the writer stopped. Each writer opens a connection of its own.
    auto writer = [&](const std::string& name) {
        SqliteDBMS db;
        if (!Connect(db)) return -100;
        for (int i = 0; i < kTransactions; ++i) {
            if (db.beginTransaction() != SQLITE_OK) return -101;
            for (int r = 0; r < kRowsEach; ++r) {
                if (Insert(db, name) != SQLITE_OK) return -102;
            }
            // The row id belongs to this transaction's own last insert.
            const int id = db.getLastInsertRowId();
            SqlResultSet rs;
            // Reads the row back by its id; a name from the other writer would show that the id
            // came from a foreign insert.
            if (db.Query("select szName from t where id = ?;", {id}, rs) != SQLITE_OK ||
                rs.rows.size() != 1 || rs.rows[0][0] != name)
                return -103;
            if (db.commitTransaction() != SQLITE_OK) return -104;
        }
        return 0;
    };
    auto a = std::async(std::launch::async, writer, "a");
    auto b = std::async(std::launch::async, writer, "b");
    ASSERT_EQ(a.wait_for(kDeadline), std::future_status::ready);
    ASSERT_EQ(b.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(a.get(), 0);
    EXPECT_EQ(b.get(), 0);
    // 40 transactions of 3 rows give 120 rows for each name; a smaller count would mean a lost
    // insert.
    EXPECT_EQ(Sqlite3Value(dbPath_, "select count(*) from t where szName = 'a';"),
              std::to_string(kTransactions * kRowsEach));
    EXPECT_EQ(Sqlite3Value(dbPath_, "select count(*) from t where szName = 'b';"),
              std::to_string(kTransactions * kRowsEach));
}

TEST_F(SqliteTransactionTest, CommitOnAConnectionWithoutTransactionIsRefused) {
    SqliteDBMS second;
    ASSERT_TRUE(Connect(second));
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    ASSERT_EQ(Insert(db_, "a"), SQLITE_OK);
    CaptureStdout();
    // Both connections are used from the same thread, so the refusal must come from second having
    // no transaction of its own. The calls on second must also leave the transaction on db_
    // intact, as the final commit shows.
    EXPECT_EQ(second.commitTransaction(), -1);
    GetCapturedStdout();
    EXPECT_EQ(second.rollbackTransation(), 0);
    EXPECT_EQ(db_.commitTransaction(), SQLITE_OK);
    EXPECT_EQ(CommittedRows(), 1);
}

TEST_F(SqliteTransactionTest, ClosingInsideATransactionRollsBackAndFreesTheLock) {
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    ASSERT_EQ(db_.beginTransaction(), 0);
    ASSERT_EQ(Insert(db_, "lost"), SQLITE_OK);
    EXPECT_TRUE(db_.Close());
    // Close must have reset the depth from 2 to 0, so there is nothing left to roll back.
    EXPECT_EQ(db_.rollbackTransation(), 0);

    auto other = std::async(std::launch::async, [&] {
        SqliteDBMS db;
        return Connect(db) ? Insert(db, "later") : -100;
    });
    ASSERT_EQ(other.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(other.get(), SQLITE_OK);
    EXPECT_EQ(Sqlite3Value(dbPath_, "select group_concat(szName) from t;"), "later");
}

TEST_F(SqliteTransactionTest, RefusedCommitEndsTheTransaction) {
    // A deferred foreign key is checked at commit: the commit fails and must not leave the
    // transaction (and the lock) open.
    ASSERT_EQ(RunSqlite3(dbPath_,
                         "create table child(id integer primary key, parent integer"
                         " references t(id) deferrable initially deferred);")
                  .exitCode,
              0);
    // SQLite keeps this setting per connection and ignores a change made inside a transaction, so
    // it has to come before the begin.
    ASSERT_EQ(db_.Execute("pragma foreign_keys = on;"), SQLITE_OK);
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    // Table t is empty, so parent 99 does not exist; the deferred check lets the insert pass and
    // the commit fail.
    ASSERT_EQ(db_.Execute("insert into child(parent) values(?);", {99}), SQLITE_OK);
    EXPECT_EQ(db_.commitTransaction(), SQLITE_CONSTRAINT);
    EXPECT_EQ(db_.rollbackTransation(), 0);

    auto other = std::async(std::launch::async, [&] {
        SqliteDBMS db;
        return Connect(db) ? Insert(db, "after") : -100;
    });
    ASSERT_EQ(other.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(other.get(), SQLITE_OK);
    // The same connection must be usable again after the refused commit, not only other
    // connections.
    ASSERT_EQ(db_.beginTransaction(), SQLITE_OK);
    EXPECT_EQ(db_.commitTransaction(), SQLITE_OK);
    EXPECT_EQ(Sqlite3Value(dbPath_, "select count(*) from child;"), "0");
    EXPECT_EQ(CommittedRows(), 1);
}

}  // namespace
