#pragma once
// One local database file: the wrapper connection while the file is open, and its path.
// Not guarded: its owner says who may call it.
#include <cstddef>
#include <memory>
#include <vector>

#include "Common/Database/SqlResultSet.h"
#include "Common/Database/SqlValue.h"

class RelationalDBMS;

namespace DBCONFIG {

class LocalDatabase {
public:
    // Paths of this many bytes or more are refused before the file system is touched.
    static constexpr size_t kMaxPathBytes = 256;

    LocalDatabase();
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // An existing file, read-write: 0, -5 without a path, -201.
    int Open(const char* path);
    // 0 when nothing is open; -202 when the wrapper had nothing to close.
    int Close();
    bool IsOpen() const { return db_ != nullptr; }
    // Null while closed.
    RelationalDBMS* Connection() const { return db_.get(); }

    // One query outside a transaction: -209 on failure, -211 without a row, else 0.
    int Read(const char* sql, const std::vector<SqlValue>& params, SqlResultSet& rows) const;

private:
    std::unique_ptr<RelationalDBMS> db_;
    char path_[kMaxPathBytes] = {};
};

}  // namespace DBCONFIG
