#pragma once
// The operator log: entries and time-range purges go into one queue that a writer thread
// carries out in arrival order, so a caller never waits for the database; what is queued
// while the writer works is written together, one commit for many entries. Reads, deletes
// by id and the alarm links run on the caller's thread. Any thread may call it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "Business/Database/ILocalLogDataManager.h"
#include "Business/Database/LogDatabaseConfig.h"
#include "Common/Technic/MyThread.h"

class LocalLogDataManager : public MyThread, public ILocalLogDataManager {
public:
    // How long closing and destruction wait for queued requests: the shell writes its exit
    // entry just before it shuts down.
    static constexpr std::chrono::milliseconds kDrainLimit{3000};

    LocalLogDataManager();
    // Drains the queue (bounded by kDrainLimit), stops the writer, then closes the file.
    ~LocalLogDataManager() override;

    int OpenLogDB(char* path) override;
    // Waits until the requests queued so far are written (bounded); the file stays open.
    int CloseLogDB() override;
    int WriteLocalLog(CLocalLogInfo& entry) override;
    int GetLocalLog(char* userName, long kind, long operationBits, uint64_t start, uint64_t end,
                    std::vector<CLocalLogInfo>& list) override;
    int GetLocalLog(char* userNo, uint64_t start, uint64_t end,
                    std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    int GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) override;
    int GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    int DeleteLocalLog(uint64_t start, uint64_t end) override;
    int DeleteLocalLog(long id) override;
    int WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) override;
    int GetClientTriggerDevList(std::string& deviceId, std::vector<std::string>& cameras) override;
    int ClearAlarmInfoLog() override;

protected:
    int Run() override;

private:
    // Requests waiting when the writer wakes go into one transaction, at most this many:
    // a commit costs a disk flush, and a long transaction keeps other threads waiting.
    static constexpr size_t kMaxBatch = 256;

    void Enqueue(DBCONFIG::LogRequest request);
    // True when everything queued so far was carried out within the limit.
    bool Drain(std::chrono::milliseconds limit);

    DBCONFIG::LogDatabaseConfig db_;

    std::mutex queueLock_;
    std::condition_variable queueChanged_;    // a request came, or stop
    std::condition_variable drained_;         // the queue emptied with no request in hand
    std::deque<DBCONFIG::LogRequest> queue_;  // guarded by queueLock_
    bool busy_ = false;                       // guarded by queueLock_: requests are in hand
    bool stop_ = false;                       // guarded by queueLock_
    bool writerStarted_ = false;              // guarded by queueLock_
};
