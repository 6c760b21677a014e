/*
 * Keeps camera ids, comparison records and the record path in a database file. Reads copy the rows
 * of a result set into the caller's container, which is cleared only after the query succeeds, so
 * a failed read leaves it as it was. Writes go through a transaction, either as a single statement
 * or as a chain of begin, run and commit that stops at the first error. Results are kDbOk or an
 * error code, and caller values are bound as parameters instead of being joined into the SQL.
 */
#include "Business/Database/CVideoComparerDatabaseConfig.h"

#include <cstring>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/RowFields.h"
#include "Business/Database/WriteTransaction.h"

namespace DBCONFIG {
namespace {

using rows::ForEachRow;
using rows::ReadText;

// One less than the field size, to leave room for the terminating null.
constexpr size_t kMaxCameraId = sizeof(CComparerInfo::CameraIndex) - 1;
constexpr size_t kMaxRecordPath = sizeof(CComparerInfo::RecordSavePath) - 1;

}  // namespace

CVideoComparerDatabaseConfig::CVideoComparerDatabaseConfig() = default;

CVideoComparerDatabaseConfig::~CVideoComparerDatabaseConfig() = default;

int CVideoComparerDatabaseConfig::Open(const char* path) { return file_.Open(path); }

int CVideoComparerDatabaseConfig::Close() { return file_.Close(); }

int CVideoComparerDatabaseConfig::InsertCameras(const std::vector<std::string>& cameraIds) {
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    int rc = write.Begin();
    // Stops at the first insert that fails, and Commit is reached only when all of them succeeded.
    // An empty list begins and commits without inserting anything.
    for (size_t i = 0; rc == kDbOk && i < cameraIds.size(); ++i)
        rc = write.Run("insert into CameraInfo(CameraIndex) values(?)", {cameraIds[i]},
                       kDbErrInsert);
    return rc == kDbOk ? write.Commit() : rc;
}

int CVideoComparerDatabaseConfig::GetCameras(std::vector<std::string>& cameraIds) {
    SqlResultSet result;
    const int rc = file_.Read("select * from CameraInfo", {}, result);
    if (rc != kDbOk) return rc;
    // Cleared only now, so the caller keeps the old list when the query fails.
    cameraIds.clear();
    ForEachRow(result, [&](const SqlResultSet& row) {
        const char* id = row.GetValue("CameraIndex");
        // A value too long for a camera id still takes its place in the list, empty.
        cameraIds.emplace_back(id != nullptr && std::strlen(id) <= kMaxCameraId ? id : "");
    });
    return kDbOk;
}

int CVideoComparerDatabaseConfig::DeleteCamera(const std::string& cameraId) {
    return WriteOneStatement(file_, WriteTransaction::kReportBoth,
                             "delete from CameraInfo where CameraIndex = ?", {cameraId},
                             kDbErrDelete);
}

// Shared by both GetRecords overloads. The statement has to return the four columns read below,
// and params must match its placeholders in number and order.
int CVideoComparerDatabaseConfig::ReadRecords(const char* sql, const std::vector<SqlValue>& params,
                                              std::vector<CComparerInfo>& records) {
    SqlResultSet result;
    const int rc = file_.Read(sql, params, result);
    if (rc != kDbOk) return rc;
    records.clear();
    ForEachRow(result, [&](const SqlResultSet& row) {
        // Created anew for each row, so no text can carry over from the row before.
        CComparerInfo info;
        ReadText(info.CameraIndex, row, "CameraIndex");
        ReadText(info.RecordStartTime, row, "RecordStartTime");
        ReadText(info.RecordEndTime, row, "RecordEndTime");
        ReadText(info.RecordSavePath, row, "RecordSavePath");
        records.push_back(info);
    });
    return kDbOk;
}

int CVideoComparerDatabaseConfig::GetRecords(std::vector<CComparerInfo>& records) {
    return ReadRecords("select * from RecordInfo", {}, records);
}

int CVideoComparerDatabaseConfig::GetRecords(const std::string& cameraId,
                                             std::vector<CComparerInfo>& records) {
    return ReadRecords("select * from RecordInfo where CameraIndex = ?", {cameraId}, records);
}

int CVideoComparerDatabaseConfig::InsertRecord(const CComparerInfo& record) {
    // Values are bound by position, so their order must stay in step with the column list.
    return WriteOneStatement(
        file_, WriteTransaction::kReportBoth,
        "insert into RecordInfo(CameraIndex, RecordStartTime, RecordEndTime, RecordSavePath)"
        " values(?, ?, ?, ?)",
        {TextOfField(record.CameraIndex), TextOfField(record.RecordStartTime),
         TextOfField(record.RecordEndTime), TextOfField(record.RecordSavePath)},
        kDbErrInsert);
}

// A record is picked by camera and both times, compared as text. The path is not part of the
// match, so all rows that share these three values are deleted.
int CVideoComparerDatabaseConfig::DeleteRecord(const std::string& cameraId,
                                               const std::string& startTime,
                                               const std::string& endTime) {
    return WriteOneStatement(file_, WriteTransaction::kReportBoth,
                             "delete from RecordInfo where CameraIndex = ? and RecordStartTime = ?"
                             " and RecordEndTime = ?",
                             {cameraId, startTime, endTime}, kDbErrDelete);
}

int CVideoComparerDatabaseConfig::SetRecordPath(const std::string& path) {
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    int rc = write.Begin();
    // The old path is removed first so that the table ends up with a single row. Both statements
    // precede the one Commit, so a failed insert never commits the deletion.
    if (rc == kDbOk) rc = write.Run("delete from RecordPath", {}, kDbErrQuery);
    if (rc == kDbOk)
        rc = write.Run("insert into RecordPath(RecordPath) values(?)", {path}, kDbErrInsert);
    return rc == kDbOk ? write.Commit() : rc;
}

int CVideoComparerDatabaseConfig::GetRecordPath(std::string& path) {
    SqlResultSet result;
    const int rc = file_.Read("select * from RecordPath", {}, result);
    if (rc != kDbOk) return rc;
    // Read without walking the rows, since SetRecordPath leaves only one.
    const char* value = result.GetValue("RecordPath");
    // A missing or overlong value leaves path unchanged while the call still returns kDbOk, so a
    // caller that must notice this should set path to a known value beforehand.
    if (value != nullptr && std::strlen(value) <= kMaxRecordPath) path = value;
    return kDbOk;
}

}  // namespace DBCONFIG
