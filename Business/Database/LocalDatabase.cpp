/*
 * Holds at most one open connection and turns the wrapper's outcomes into the shared result codes.
 * A connection becomes the current one only after it has opened, so a null pointer means closed
 * for every method here.
 */
#include "Business/Database/LocalDatabase.h"

#include <cstring>

#include "Business/Database/DatabaseResult.h"
#include "Common/Database/SqliteDBMS.h"

namespace DBCONFIG {

LocalDatabase::LocalDatabase() = default;

LocalDatabase::~LocalDatabase() { Close(); }

int LocalDatabase::Open(const char* path) {
    if (path == nullptr) return kDbErrNullArgument;
    // The longest path taken is 255 bytes, which leaves the last byte of path_ as the terminator.
    if (strnlen(path, kMaxPathBytes) >= kMaxPathBytes) return kDbErrOpen;
    // The old file is closed before the new one is tried, so a failed open leaves nothing open.
    Close();
    std::memset(path_, 0, sizeof(path_));
    std::memcpy(path_, path, std::strlen(path));
    auto db = std::make_unique<SqliteDBMS>();
    if (!db->SetPath(path_) || !db->Open()) return kDbErrOpen;
    db_ = std::move(db);
    return kDbOk;
}

int LocalDatabase::Close() {
    if (db_ == nullptr || path_[0] == '\0') return kDbOk;
    const bool closed = db_->Close();
    db_.reset();
    return closed ? kDbOk : kDbErrClose;
}

int LocalDatabase::Read(const char* sql, const std::vector<SqlValue>& params,
                        SqlResultSet& rows) const {
    // Cleared first, so a failed query can't leave an earlier result behind.
    rows.Clear();
    if (db_ == nullptr || db_->Query(sql, params, rows) != 0) return kDbErrQuery;
    return rows.rows.empty() ? kDbErrNoRow : kDbOk;
}

}  // namespace DBCONFIG
