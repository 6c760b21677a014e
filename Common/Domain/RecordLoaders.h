#pragma once
// Loads the current row of a query on the local tables (Cavel, AutoLogin, ViewStatus,
// DownloadInfo, log_info) into its record. Columns are found by name; a missing column
// leaves its field as it was. Numbers are decimal texts, flags non-zero-is-true, texts for
// an array field load only when they fit whole (otherwise the field keeps what it held).
#include <vector>

#include "Common/Database/SqlResultSet.h"
#include "Common/Domain/LocalRecords.h"

void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::Cavel& record);
void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::ViewStatus& record);
void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::DownloadInfo& record);
void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::LocalLogInfo& record);
void LoadRecordRow(const SqlResultSet& rows, CLocalLogInfo& record);

// Fills the caller's record in place (ExtraFlag is not stored and stays). The stored
// password is unsealed; false when it cannot be (damaged, or its key is gone), and then the
// password field keeps what it held while the rest of the row still loads.
bool LoadLoginInfoRow(const SqlResultSet& rows, KvDOMAIN::LoginInfo& record);

// Appends every row, each loaded into a fresh record. The current row is left as it was.
template <class Record>
void LoadRecordRows(SqlResultSet& rows, std::vector<Record>& list) {
    std::vector<std::string>* const current = rows.currentRow;
    for (std::vector<std::string>& row : rows.rows) {
        rows.currentRow = &row;
        Record record;
        LoadRecordRow(rows, record);
        list.push_back(record);
    }
    rows.currentRow = current;
}
