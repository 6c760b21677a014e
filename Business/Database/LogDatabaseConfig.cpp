/*
 * Carries out the operator log's reads and writes and keeps the table of alarm links. Each public
 * method takes lock_ before it touches file_, so one thread at a time uses the connection, and
 * helpers that expect the lock to be held don't take it again. Writes go through a transaction,
 * while reads run outside one and copy columns into records by name. Alarm links are cleared on
 * opening and again on destruction, but log rows stay until they are deleted.
 */
#include "Business/Database/LogDatabaseConfig.h"

#include <limits>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/RowFields.h"
#include "Business/Database/WriteTransaction.h"
#include "Common/Domain/NoticeRecords.h"

namespace DBCONFIG {
namespace {

using rows::ForEachRow;
using rows::ReadInt;
using rows::ReadInt64;
using rows::ReadText;

// The operation kinds the log browser selects by bit.
constexpr long kOperationBits[] = {1, 2, 4, 8, 16, 32, 64};

// Times are stored as signed 64-bit seconds; a bound beyond that means "no bound".
long long TimeBound(uint64_t time) {
    // Without the cap, the largest uint64_t would turn into -1 as a signed value, and a range
    // ending there would miss every row with a time of 0 or later.
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<long long>::max());
    return static_cast<long long>(time > kMax ? kMax : time);
}

// Shared by both log record types. The nLogType column is left out here and read only by the query
// that fills CLocalLogInfo.
template <typename Record>
void ReadLogColumns(Record& record, const SqlResultSet& row) {
    ReadInt(record.nId, row, "nId");
    ReadInt(record.nType, row, "nType");
    ReadText(record.szPlatformId, row, "szPlatformId");
    ReadText(record.szDesc, row, "szDesc");
    ReadText(record.szNote, row, "szNote");
    ReadText(record.szUserNo, row, "szUserNo");
    ReadText(record.szUserName, row, "szUserName");
    ReadInt64(record.nTime, row, "nTime");
}

}  // namespace

LogDatabaseConfig::LogDatabaseConfig() = default;

// The links must go before the file is closed, as clearing them needs the connection.
LogDatabaseConfig::~LogDatabaseConfig() {
    std::lock_guard<std::mutex> hold(lock_);
    if (file_.IsOpen()) ClearAlarmInfoLocked();
    file_.Close();
}

int LogDatabaseConfig::Open(const char* path) {
    std::lock_guard<std::mutex> hold(lock_);
    const int rc = file_.Open(path);
    if (rc != kDbOk) return rc;
    // Alarm links live only while the client runs; a failed clearing still opens.
    ClearAlarmInfoLocked();
    return kDbOk;
}

// The caller must hold lock_. It is a std::mutex, which the same thread must not lock twice, so
// Open and the destructor call this and not ClearAlarmInfo.
int LogDatabaseConfig::ClearAlarmInfoLocked() {
    return WriteOneStatement(file_, WriteTransaction::kSilent, "delete from alarm_info", {},
                             kDbErrQuery);
}

// An entry is skipped when its nId is already in the table or when that lookup fails. The insert
// leaves nId out, so the database assigns it, and the new id is put into the entry passed in.
void LogDatabaseConfig::WriteEntry(WriteTransaction& write, CLocalLogInfo& entry) {
    SqlResultSet found;
    if (!write.TryQuery("select nId from log_info where nId = ?", {entry.nId}, found) ||
        !found.rows.empty())
        return;
    if (write.TryRun(
            "insert into log_info(nType, nLogType, szPlatformId, szUserNo, szUserName,"
            " szDesc, szNote, nTime) values(?, ?, ?, ?, ?, ?, ?, ?)",
            {entry.nType, entry.nLogType, TextOfField(entry.szPlatformId), entry.szUserNo,
             entry.szUserName, entry.szDesc, entry.szNote, static_cast<long long>(entry.nTime)}))
        entry.nId = write.LastInsertRowId();
}

// Runs a whole batch in one transaction, in list order: a purge removes matching entries that came
// before it and leaves those that follow. The outcome of a single request is not examined, so the
// loop always reaches Commit; the returned code tells only of a closed file, Begin or Commit.
int LogDatabaseConfig::WriteRequests(std::vector<LogRequest>& requests) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_.IsOpen()) return kDbErrLogNotOpen;
    WriteTransaction write(file_, WriteTransaction::kSilent);
    const int rc = write.Begin();
    if (rc != kDbOk) return rc;
    for (LogRequest& request : requests) {
        if (request.isEntry)
            WriteEntry(write, request.entry);
        else
            write.TryRun("delete from log_info where nTime between ? and ?",
                         {TimeBound(request.start), TimeBound(request.end)});
    }
    return write.Commit();
}

int LogDatabaseConfig::DeleteLogById(long id) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_.IsOpen()) return kDbErrLogNotOpen;
    return WriteOneStatement(file_, WriteTransaction::kSilent, "delete from log_info where nId = ?",
                             {id}, kDbErrDelete);
}

// Builds the condition from the filters that are set and adds each value to params as its question
// mark is written, so the two must stay in the same order. A null userName matches all users, and
// kind 0 matches all kinds and ignores operationBits.
int LogDatabaseConfig::GetLogs(const char* userName, long kind, long operationBits, uint64_t start,
                               uint64_t end, std::vector<CLocalLogInfo>& list) {
    std::string sql = "select * from log_info where ";
    std::vector<SqlValue> params;
    if (userName != nullptr) {
        sql += "szUserName = ? and ";
        params.emplace_back(userName);
    }
    if (kind != 0) {
        sql += "nType = ? and ";
        params.emplace_back(kind);
        if (operationBits != 0) {
            // The whole value, or any single bit of the browser's operation kinds.
            sql += "(nLogType = ?";
            params.emplace_back(operationBits);
            // With operationBits 5 the condition accepts nLogType 5, 1 or 4. With 4 the value is
            // listed twice, which doesn't change the result.
            for (long bit : kOperationBits) {
                if (operationBits & bit) {
                    sql += " or nLogType = ?";
                    params.emplace_back(bit);
                }
            }
            sql += ") and ";
        }
    }
    // Always present, so the trailing "and" of the parts before it has something to join. Both
    // ends of the range are included.
    sql += "nTime between ? and ?";
    params.emplace_back(TimeBound(start));
    params.emplace_back(TimeBound(end));

    std::lock_guard<std::mutex> hold(lock_);
    if (!file_.IsOpen()) return kDbErrLogNotOpen;
    SqlResultSet result;
    const int rc = file_.Read(sql.c_str(), params, result);
    if (rc != kDbOk) return rc;
    // Replaced only after a successful read: when no row matches, the caller gets kDbErrNoRow and
    // the list keeps its old content.
    list.clear();
    list.reserve(result.rows.size());
    ForEachRow(result, [&](const SqlResultSet& row) {
        CLocalLogInfo info;
        ReadLogColumns(info, row);
        ReadInt(info.nLogType, row, "nLogType");
        list.push_back(std::move(info));
    });
    return kDbOk;
}

// The caller must hold lock_. The query has to select all columns, because the records are filled
// by column name.
int LogDatabaseConfig::ReadLogRows(const std::string& sql, const std::vector<SqlValue>& params,
                                   std::vector<KvDOMAIN::LocalLogInfo>& list) {
    if (!file_.IsOpen()) return kDbErrLogNotOpen;
    SqlResultSet result;
    const int rc = file_.Read(sql.c_str(), params, result);
    if (rc != kDbOk) return rc;
    list.clear();
    list.reserve(result.rows.size());
    ForEachRow(result, [&](const SqlResultSet& row) {
        KvDOMAIN::LocalLogInfo info;
        ReadLogColumns(info, row);
        list.push_back(std::move(info));
    });
    return kDbOk;
}

int LogDatabaseConfig::GetLogs(const char* userNo, uint64_t start, uint64_t end,
                               std::vector<KvDOMAIN::LocalLogInfo>& list) {
    if (userNo == nullptr) return kDbErrNullArgument;
    std::lock_guard<std::mutex> hold(lock_);
    // An end of 0 means no upper limit; passed to "between", it would shut out every later time.
    if (end == 0)
        return ReadLogRows("select * from log_info where szUserNo = ? and nTime >= ?",
                           {userNo, TimeBound(start)}, list);
    return ReadLogRows("select * from log_info where szUserNo = ? and nTime between ? and ?",
                       {userNo, TimeBound(start), TimeBound(end)}, list);
}

int LogDatabaseConfig::GetLog(int id, KvDOMAIN::LocalLogInfo& info) {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<KvDOMAIN::LocalLogInfo> found;
    const int rc = ReadLogRows("select * from log_info where nId = ?", {id}, found);
    if (rc != kDbOk) return rc;
    // An id must lead to exactly one record; otherwise info is left as it was.
    if (found.size() != 1) return kDbErrNoRow;
    info = found.front();
    return kDbOk;
}

int LogDatabaseConfig::GetLogs(std::vector<KvDOMAIN::LocalLogInfo>& list) {
    std::lock_guard<std::mutex> hold(lock_);
    return ReadLogRows("select * from log_info", {}, list);
}

// Stores the links of one notice as a unit: if a lookup or an insert fails, the links added before
// it are undone as well.
void LogDatabaseConfig::WriteClientTrigger(const KvDOMAIN::ClientTriggerInfo& notice) {
    const std::string deviceId = TextOfField(notice.DeviceID);
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_.IsOpen()) return;
    WriteTransaction write(file_, WriteTransaction::kSilent);
    if (write.Begin() != kDbOk) return;
    for (const std::string& camera : notice.CameraList) {
        SqlResultSet found;
        // Runs inside the transaction and so sees rows added earlier in this loop; a camera listed
        // twice gets one link. Finding no row still gives kDbOk here, unlike LocalDatabase::Read,
        // and leads to the insert.
        if (write.Query("select * from alarm_info where AlarmSrcDevID = ? and CameraID = ?",
                        {deviceId, camera}, found) != kDbOk)
            return;  // rolled back
        if (!found.rows.empty()) continue;
        if (write.Run("insert into alarm_info(AlarmSrcDevID, CameraID) values(?, ?)",
                      {deviceId, camera}, kDbErrInsert) != kDbOk)
            return;  // rolled back
    }
    write.Commit();
}

// Adds to cameras without clearing it. A closed file, a failed read and a device without links all
// leave it unchanged.
void LogDatabaseConfig::GetClientTriggerCameras(const std::string& deviceId,
                                                std::vector<std::string>& cameras) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_.IsOpen()) return;
    SqlResultSet result;
    if (file_.Read("select CameraID from alarm_info where AlarmSrcDevID = ?", {deviceId}, result) !=
        kDbOk)
        return;
    ForEachRow(result, [&](const SqlResultSet& row) {
        std::string camera;
        ReadText(camera, row, "CameraID");
        cameras.push_back(camera);
    });
}

// Checks for an open file itself to return kDbErrLogNotOpen, since the helper does not make that
// check.
int LogDatabaseConfig::ClearAlarmInfo() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_.IsOpen()) return kDbErrLogNotOpen;
    return ClearAlarmInfoLocked();
}

}  // namespace DBCONFIG
