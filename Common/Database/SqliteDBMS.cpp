#include "Common/Database/SqliteDBMS.h"

#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/Technic/KvMutex.h"
#include "Platform/Win/CodePage.h"

namespace {

// Never destroyed: a connection closed by a static destructor still finds it.
KvMutex& DatabaseLock() {
    static KvMutex* lock = new KvMutex;
    return *lock;
}

// The thread that holds the open transaction, 0 when there is none.
std::atomic<uint32_t> g_owner{0};
// Open transactions of the owner over all connections; guarded by the database lock.
int g_openTransactions = 0;

class DatabaseLockHold {
public:
    DatabaseLockHold() { DatabaseLock().Lock(__FILE__, __LINE__); }
    ~DatabaseLockHold() { DatabaseLock().Unlock(); }
    DatabaseLockHold(const DatabaseLockHold&) = delete;
    DatabaseLockHold& operator=(const DatabaseLockHold&) = delete;
};

uint32_t CurrentThreadNumber() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void ReportForeignCall(const char* operation, uint32_t owner, uint32_t self) {
    std::printf("SqliteDBMS::Call %s before beginTransaction,TransationPid=%d,pid=%d\n", operation,
                static_cast<int>(owner), static_cast<int>(self));
    std::fflush(stdout);
}

// Column names come from the first row only; columns whose name is null are left out.
void AppendRow(SqlResultSet& result, int count, const char* const* values,
               const char* const* names) {
    if (result.columns.empty()) {
        for (int i = 0; i < count; ++i) {
            if (names[i] != nullptr) result.columns.emplace_back(names[i]);
        }
    }
    std::vector<std::string> row;
    row.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (names[i] == nullptr) continue;
        row.emplace_back(values[i] != nullptr ? values[i] : "");
    }
    result.rows.push_back(std::move(row));
}

int SqliteRowCallback(void* context, int count, char** values, char** names) {
    try {
        AppendRow(*static_cast<SqlResultSet*>(context), count, values, names);
        return 0;
    } catch (...) {
        return 1;  // sqlite3_exec stops with SQLITE_ABORT; nothing unwinds through SQLite
    }
}

// Appending may have moved the rows, so the walk starts again at the first one.
void PointAtFirstRow(SqlResultSet* result) {
    if (result == nullptr) return;
    result->currentRow = result->rows.empty() ? nullptr : &result->rows.front();
}

void AppendStatementRow(sqlite3_stmt* statement, SqlResultSet& result) {
    const int count = sqlite3_column_count(statement);
    std::vector<const char*> values(count);
    std::vector<const char*> names(count);
    for (int i = 0; i < count; ++i) {
        values[i] = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        names[i] = sqlite3_column_name(statement, i);
    }
    AppendRow(result, count, values.data(), names.data());
}

class StatementHold {
public:
    explicit StatementHold(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementHold() { sqlite3_finalize(statement_); }
    StatementHold(const StatementHold&) = delete;
    StatementHold& operator=(const StatementHold&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Values are bound to the one statement of the text; a second one would run unbound.
bool HasFurtherStatement(sqlite3* db, const char* tail) {
    while (*tail != '\0' && (std::isspace(static_cast<unsigned char>(*tail)) || *tail == ';'))
        ++tail;
    if (*tail == '\0') return false;
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
    sqlite3_finalize(next);
    return rc != SQLITE_OK || next != nullptr;
}

int BindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
    switch (value.GetType()) {
        case SqlValue::Type::Integer:
            return sqlite3_bind_int64(statement, index, value.GetInteger());
        case SqlValue::Type::Real:
            return sqlite3_bind_double(statement, index, value.GetReal());
        case SqlValue::Type::Text:
            // The bytes go in as they are (GBK like every text of the files).
            return sqlite3_bind_text64(statement, index, value.GetText().data(),
                                       value.GetText().size(), SQLITE_STATIC, SQLITE_UTF8);
        case SqlValue::Type::Null:
            break;
    }
    return sqlite3_bind_null(statement, index);
}

// A path beginning "file:" would be read as a URI; "./" keeps it a file name.
std::string AsFileName(const std::string& utf8) {
    return utf8.compare(0, 5, "file:") == 0 ? "./" + utf8 : utf8;
}

}  // namespace

SqliteDBMS::SqliteDBMS() = default;

SqliteDBMS::~SqliteDBMS() { Close(); }

bool SqliteDBMS::SetPath(const char* path) {
    if (path == nullptr || strnlen(path, kPathSize) >= kPathSize) return false;
    std::memset(path_, 0, sizeof(path_));
    std::memcpy(path_, path, std::strlen(path));
    return true;
}

bool SqliteDBMS::Open() {
    if (path_[0] == '\0') return false;
    std::string utf8;
    sqlite3* db = nullptr;
    int rc = SQLITE_CANTOPEN;
    if (kvwin::AnsiToUtf8(path_, utf8) && utf8.size() <= kMaxUtf8PathBytes) {
        // Read-write only: a missing file is an error, never a new empty database.
        rc = sqlite3_open_v2(AsFileName(utf8).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, kBusyTimeoutMs);

    DatabaseLockHold hold;
    CloseLocked();  // a failed open keeps no connection, not even the previous one
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);  // SQLite hands back a handle even when it fails
        std::printf("open database (%s) error\n", path_);
        std::fflush(stdout);
        return false;
    }
    handle_ = db;
    return true;
}

bool SqliteDBMS::Close() {
    DatabaseLockHold hold;
    return CloseLocked();
}

bool SqliteDBMS::CloseLocked() {
    // Holding the lock with a transaction open on this connection means owning it.
    if (nesting_ > 0) {
        nesting_ = 0;
        RunText("rollback transaction;", nullptr);
        EndTransaction();
    }
    if (handle_ == nullptr) return false;
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    return true;
}

void SqliteDBMS::Reserved() {}

int SqliteDBMS::Query(const char* sql, SqlResultSet* result) {
    DatabaseLockHold hold;
    if (sql == nullptr || result == nullptr) return kErrInvalidCall;
    return RunText(sql, result);
}

int SqliteDBMS::Execute(const char* sql) {
    DatabaseLockHold hold;
    if (sql == nullptr) return kErrInvalidCall;
    return RunText(sql, nullptr);
}

int SqliteDBMS::Query(const char* sql, const std::vector<SqlValue>& params, SqlResultSet& result) {
    DatabaseLockHold hold;
    if (sql == nullptr) return kErrInvalidCall;
    const int rc = RunBound(sql, params, &result);
    PointAtFirstRow(&result);
    return rc;
}

int SqliteDBMS::Execute(const char* sql, const std::vector<SqlValue>& params) {
    DatabaseLockHold hold;
    if (sql == nullptr) return kErrInvalidCall;
    return RunBound(sql, params, nullptr);
}

// Called with the database lock held.
int SqliteDBMS::RunText(const char* sql, SqlResultSet* result) {
    if (handle_ == nullptr) return SQLITE_MISUSE;
    const int rc = sqlite3_exec(handle_, sql, result != nullptr ? SqliteRowCallback : nullptr,
                                result, nullptr);
    PointAtFirstRow(result);
    return rc;
}

// Called with the database lock held.
int SqliteDBMS::RunBound(const char* sql, const std::vector<SqlValue>& params,
                         SqlResultSet* result) {
    if (handle_ == nullptr) return SQLITE_MISUSE;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(handle_, sql, -1, &statement, &tail);
    if (rc != SQLITE_OK) return rc;
    if (statement == nullptr) return SQLITE_OK;  // only blanks or comments
    StatementHold hold(statement);
    if (HasFurtherStatement(handle_, tail)) return SQLITE_MISUSE;
    if (static_cast<size_t>(sqlite3_bind_parameter_count(statement)) != params.size())
        return SQLITE_RANGE;
    for (size_t i = 0; i < params.size(); ++i) {
        rc = BindValue(statement, static_cast<int>(i) + 1, params[i]);
        if (rc != SQLITE_OK) return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (result != nullptr) AppendStatementRow(statement, *result);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteDBMS::beginTransaction() {
    // Waits here while another thread's transaction is open.
    DatabaseLock().Lock(__FILE__, __LINE__);
    if (nesting_ > 0) {
        ++nesting_;
        DatabaseLock().Unlock();
        return 0;
    }
    const int rc = RunText("begin transaction;", nullptr);
    if (rc != SQLITE_OK) {
        DatabaseLock().Unlock();
        return rc;
    }
    nesting_ = 1;
    ++g_openTransactions;
    g_owner = CurrentThreadNumber();
    return 0;  // the lock stays held until the outermost commit or rollback
}

// The owner leaves one transaction: one hold of the lock goes with it.
void SqliteDBMS::EndTransaction() {
    if (--g_openTransactions == 0) g_owner = 0;
    DatabaseLock().Unlock();
}

int SqliteDBMS::commitTransaction() {
    const uint32_t self = CurrentThreadNumber();
    const uint32_t owner = g_owner;
    if (owner != self || nesting_ <= 0) {
        ReportForeignCall("commitTransaction", owner, self);
        return kErrInvalidCall;
    }
    if (nesting_ > 1) {
        --nesting_;
        return 0;
    }
    nesting_ = 0;
    const int rc = RunText("commit transaction;", nullptr);
    // A refused commit (a deferred constraint, a busy file) leaves SQLite's transaction open;
    // ending it here keeps later statements of every thread out of it.
    if (rc != SQLITE_OK && sqlite3_get_autocommit(handle_) == 0)
        RunText("rollback transaction;", nullptr);
    EndTransaction();
    return rc;
}

int SqliteDBMS::rollbackTransation() {
    if (nesting_ <= 0) return 0;
    const uint32_t self = CurrentThreadNumber();
    const uint32_t owner = g_owner;
    if (owner != self) {
        ReportForeignCall("rollbackTransation", owner, self);
        return kErrInvalidCall;
    }
    nesting_ = 0;
    const int rc = RunText("rollback transaction;", nullptr);
    EndTransaction();
    return rc;
}

int SqliteDBMS::getLastInsertRowId() {
    const uint32_t self = CurrentThreadNumber();
    const uint32_t owner = g_owner;
    if (owner == self) {
        return handle_ != nullptr ? static_cast<int>(sqlite3_last_insert_rowid(handle_)) : -1;
    }
    if (owner != 0) {
        ReportForeignCall("getLastInsertRowId", owner, self);
        return -1;
    }
    DatabaseLockHold hold;
    return handle_ != nullptr ? static_cast<int>(sqlite3_last_insert_rowid(handle_)) : -1;
}
