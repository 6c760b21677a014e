#pragma once
// The operator log "log.db": log entries and the cameras each alarm source announced while
// the client runs. Guarded by its own lock: the log writer and the callers' reads use it
// from different threads. The lock is taken before the wrapper's database lock, never after.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Business/Database/LocalDatabase.h"
#include "Common/Domain/LocalRecords.h"

namespace KvDOMAIN {
struct ClientTriggerInfo;
}

namespace DBCONFIG {

class WriteTransaction;

// One request of the log writer: an entry to write, or a time range to delete (inclusive).
struct LogRequest {
    bool isEntry = true;
    CLocalLogInfo entry;
    uint64_t start = 0;
    uint64_t end = 0;
};

class LogDatabaseConfig {
public:
    LogDatabaseConfig();
    // Empties alarm_info and closes an open file.
    virtual ~LogDatabaseConfig();
    LogDatabaseConfig(const LogDatabaseConfig&) = delete;
    LogDatabaseConfig& operator=(const LogDatabaseConfig&) = delete;

    // Opens the file and empties alarm_info.
    int Open(const char* path);

    // Operations other than Open return -214 while no file is open.
    // The requests in order, in one write: a request whose statement fails is dropped
    // alone. A new entry (nId 0) is inserted and takes the row's number; an entry whose nId
    // is stored already is not written again.
    int WriteRequests(std::vector<LogRequest>& requests);
    int DeleteLogById(long id);
    // userName null: every user. kind 0: every kind, and the operation bits are ignored.
    int GetLogs(const char* userName, long kind, long operationBits, uint64_t start, uint64_t end,
                std::vector<CLocalLogInfo>& list);
    // end 0: from start on.
    int GetLogs(const char* userNo, uint64_t start, uint64_t end,
                std::vector<KvDOMAIN::LocalLogInfo>& list);
    int GetLog(int id, KvDOMAIN::LocalLogInfo& info);
    int GetLogs(std::vector<KvDOMAIN::LocalLogInfo>& list);

    void WriteClientTrigger(const KvDOMAIN::ClientTriggerInfo& notice);
    void GetClientTriggerCameras(const std::string& deviceId, std::vector<std::string>& cameras);
    int ClearAlarmInfo();

private:
    int ClearAlarmInfoLocked();
    static void WriteEntry(WriteTransaction& write, CLocalLogInfo& entry);
    int ReadLogRows(const std::string& sql, const std::vector<SqlValue>& params,
                    std::vector<KvDOMAIN::LocalLogInfo>& list);

    mutable std::mutex lock_;
    LocalDatabase file_;  // guarded by lock_
};

}  // namespace DBCONFIG
