#pragma once
// An existing SQLite file, opened read-write. One process-wide lock serialises the statements
// of every connection; the thread that begins a transaction holds it until the outermost
// commit or rollback, so only one thread at a time is inside a transaction.
#include <atomic>
#include <cstddef>
#include <vector>

#include "Common/Database/RelationalDBMS.h"

struct sqlite3;

class SqliteDBMS : public RelationalDBMS {
public:
    // The path field in the system code page, terminator included.
    static constexpr size_t kPathSize = 256;
    // Room for the path once converted to UTF-8.
    static constexpr size_t kMaxUtf8PathBytes = 300;
    // The database tool or a second connection may hold the file for a while.
    static constexpr int kBusyTimeoutMs = 10000;
    // Null statement or result set; misuse of a transaction by a thread that does not own it.
    static constexpr int kErrInvalidCall = -1;

    SqliteDBMS();
    ~SqliteDBMS() override;
    SqliteDBMS(const SqliteDBMS&) = delete;
    SqliteDBMS& operator=(const SqliteDBMS&) = delete;

    bool Open() override;
    bool Close() override;
    int Query(const char* sql, SqlResultSet* result) override;
    int Execute(const char* sql) override;
    // False for null or for a path of kPathSize bytes or more (the old path stays).
    bool SetPath(const char* path) override;
    void Reserved() override;
    int beginTransaction() override;
    int commitTransaction() override;
    int rollbackTransation() override;
    int getLastInsertRowId() override;
    int Query(const char* sql, const std::vector<SqlValue>& params, SqlResultSet& result) override;
    int Execute(const char* sql, const std::vector<SqlValue>& params) override;

private:
    bool CloseLocked();
    int RunText(const char* sql, SqlResultSet* result);
    int RunBound(const char* sql, const std::vector<SqlValue>& params, SqlResultSet* result);
    void EndTransaction();

    sqlite3* handle_ = nullptr;  // guarded by the database lock
    char path_[kPathSize] = {};
    // Changed by the transaction owner under the database lock; read by any thread.
    std::atomic<int> nesting_{0};
};
