#pragma once
// One write of a local database: begin, the statements in order, commit. The first failing
// statement rolls the whole write back and gives its own code; a transaction still open when
// the object goes (an early return, an exception) is rolled back too, so no write leaves one
// open. The wrapper's process-wide lock is held from begin to the end: callers run only
// statements in between, never a callback or a wait on another thread.
#include <vector>

#include "Common/Database/SqlResultSet.h"
#include "Common/Database/SqlValue.h"

class RelationalDBMS;

namespace DBCONFIG {

class LocalDatabase;

class WriteTransaction {
public:
    // Which failures are also printed on standard output.
    enum Report { kSilent = 0, kReportBegin = 1, kReportCommit = 2, kReportBoth = 3 };

    WriteTransaction(const LocalDatabase& db, Report report);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // 0, or -203 (also when the file is not open).
    int Begin();
    // One statement; on failure the write is rolled back and failCode returned.
    int Run(const char* sql, const std::vector<SqlValue>& params, int failCode);
    // A query inside the write: rolled back with -209 on failure; 0 with or without rows.
    int Query(const char* sql, const std::vector<SqlValue>& params, SqlResultSet& rows);
    // A statement whose failure undoes only itself (SQLite's default for a failed statement);
    // the write goes on. False when it failed.
    bool TryRun(const char* sql, const std::vector<SqlValue>& params);
    bool TryQuery(const char* sql, const std::vector<SqlValue>& params, SqlResultSet& rows);
    // 0, or -205.
    int Commit();
    // The row id of this write's last insert.
    int LastInsertRowId() const;

private:
    void Rollback();

    RelationalDBMS* db_;
    Report report_;
    bool open_ = false;
};

// One statement in a write of its own: 0, -203, failCode or -205.
int WriteOneStatement(const LocalDatabase& db, WriteTransaction::Report report, const char* sql,
                      const std::vector<SqlValue>& params, int failCode);

}  // namespace DBCONFIG
