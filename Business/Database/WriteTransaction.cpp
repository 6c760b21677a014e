/*
 * Runs statements on a local database inside one transaction, which is rolled back unless Commit
 * ends it. Begin must succeed first: open_ marks the running transaction, and statements are
 * refused without it. A failed Run or Query rolls back at once, while a failed TryRun or TryQuery
 * leaves the transaction open for further statements.
 */
#include "Business/Database/WriteTransaction.h"

#include <cstdio>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/LocalDatabase.h"
#include "Common/Database/RelationalDBMS.h"

namespace DBCONFIG {
namespace {

void Print(const char* text) {
    std::printf("%s", text);
    std::fflush(stdout);
}

}  // namespace

WriteTransaction::WriteTransaction(const LocalDatabase& db, Report report)
    : db_(db.Connection()), report_(report) {}

// Does nothing after Commit or an earlier failure, since open_ is false by then.
WriteTransaction::~WriteTransaction() { Rollback(); }

int WriteTransaction::Begin() {
    if (db_ == nullptr || db_->beginTransaction() != 0) {
        if (report_ & kReportBegin) Print("begin transaction error!\n");
        return kDbErrBegin;
    }
    open_ = true;
    return kDbOk;
}

// After a failure open_ is false, so later calls return their own failCode without reaching the
// database.
int WriteTransaction::Run(const char* sql, const std::vector<SqlValue>& params, int failCode) {
    if (!open_ || db_->Execute(sql, params) != 0) {
        Rollback();
        return failCode;
    }
    return kDbOk;
}

int WriteTransaction::Query(const char* sql, const std::vector<SqlValue>& params,
                            SqlResultSet& rows) {
    rows.Clear();
    if (!open_ || db_->Query(sql, params, rows) != 0) {
        Rollback();
        return kDbErrQuery;
    }
    return kDbOk;
}

bool WriteTransaction::TryRun(const char* sql, const std::vector<SqlValue>& params) {
    return open_ && db_->Execute(sql, params) == 0;
}

bool WriteTransaction::TryQuery(const char* sql, const std::vector<SqlValue>& params,
                                SqlResultSet& rows) {
    rows.Clear();
    return open_ && db_->Query(sql, params, rows) == 0;
}

int WriteTransaction::Commit() {
    if (!open_) return kDbErrCommit;
    // Cleared before the commit so that the destructor does not roll back a transaction that has
    // already ended.
    open_ = false;
    // The wrapper ends a refused commit itself: nothing stays open either way.
    if (db_->commitTransaction() != 0) {
        if (report_ & kReportCommit) Print("commit transaction error\n");
        return kDbErrCommit;
    }
    return kDbOk;
}

int WriteTransaction::LastInsertRowId() const {
    return db_ != nullptr ? db_->getLastInsertRowId() : -1;
}

void WriteTransaction::Rollback() {
    if (!open_) return;
    open_ = false;
    db_->rollbackTransation();
}

// An early return needs no cleanup here: a failed Begin opened nothing, and a failed Run has
// rolled back.
int WriteOneStatement(const LocalDatabase& db, WriteTransaction::Report report, const char* sql,
                      const std::vector<SqlValue>& params, int failCode) {
    WriteTransaction write(db, report);
    int rc = write.Begin();
    if (rc == kDbOk) rc = write.Run(sql, params, failCode);
    return rc == kDbOk ? write.Commit() : rc;
}

}  // namespace DBCONFIG
