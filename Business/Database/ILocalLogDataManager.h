/*
 * Abstract access to the operator log and to the links between alarm devices and cameras, so that
 * callers need not know the class that holds the database. Log entries can be written, read by
 * several filters and deleted by id or time range.
 */
#pragma once
// The local operator log and the alarm links of the running client.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/Domain/LocalRecords.h"

namespace KvDOMAIN {
struct ClientTriggerInfo;
}

class ILocalLogDataManager {
public:
    virtual ~ILocalLogDataManager() = default;

    virtual int OpenLogDB(char* path) = 0;
    virtual int CloseLogDB() = 0;
    // A result of 0 need not mean that the row exists: LocalLogDataManager only queues a copy, so
    // the new row id doesn't come back in entry.
    virtual int WriteLocalLog(CLocalLogInfo& entry) = 0;
    virtual int GetLocalLog(char* userName, long kind, long operationBits, uint64_t start,
                            uint64_t end, std::vector<CLocalLogInfo>& list) = 0;
    // In LocalLogDataManager an end of 0 leaves the range open at the top.
    virtual int GetLocalLog(char* userNo, uint64_t start, uint64_t end,
                            std::vector<KvDOMAIN::LocalLogInfo>& list) = 0;
    virtual int GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) = 0;
    virtual int GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) = 0;
    virtual int DeleteLocalLog(uint64_t start, uint64_t end) = 0;
    virtual int DeleteLocalLog(long id) = 0;
    virtual int WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) = 0;
    // LocalLogDataManager appends to cameras, so pass an empty list to get this device's links
    // alone.
    virtual int GetClientTriggerDevList(std::string& deviceId,
                                        std::vector<std::string>& cameras) = 0;
    virtual int ClearAlarmInfoLog() = 0;
};
