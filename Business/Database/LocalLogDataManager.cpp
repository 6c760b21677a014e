/*
 * Puts log entries and time-range purges into a queue that one writer thread empties in batches,
 * and passes the other calls straight to the database object. The queue and its three flags are
 * shared under queueLock_, which is released while a batch is written so that callers can go on
 * queuing. The writer starts with the first request and runs until destruction sets the stop flag.
 */
#include "Business/Database/LocalLogDataManager.h"

#include <utility>

#include "Common/Domain/NoticeRecords.h"

LocalLogDataManager::LocalLogDataManager() { SetName("LocalLogWriter"); }

// The order matters: drain while the writer still runs, set the flag, wake the writer, then stop
// the thread. Run tests stop_ before it takes a batch, so setting the flag first would drop the
// queued requests.
LocalLogDataManager::~LocalLogDataManager() {
    Drain(kDrainLimit);
    {
        std::lock_guard<std::mutex> hold(queueLock_);
        stop_ = true;  // what is still queued after the limit is dropped
    }
    queueChanged_.notify_all();
    Stop();
}

int LocalLogDataManager::OpenLogDB(char* path) { return db_.Open(path); }

int LocalLogDataManager::CloseLogDB() {
    Drain(kDrainLimit);
    return 0;
}

// The flag is tested and set under one lock, so of two threads that queue at the same moment only
// one starts the writer.
void LocalLogDataManager::Enqueue(DBCONFIG::LogRequest request) {
    bool start = false;
    {
        std::lock_guard<std::mutex> hold(queueLock_);
        queue_.push_back(std::move(request));
        start = !writerStarted_;
        writerStarted_ = true;
    }
    queueChanged_.notify_one();
    if (start && Start() != 0) {
        // No thread now; the next request tries again.
        std::lock_guard<std::mutex> hold(queueLock_);
        writerStarted_ = false;
    }
}

// The entry is copied, so the caller may reuse it at once; 0 means queued, not written.
int LocalLogDataManager::WriteLocalLog(CLocalLogInfo& entry) {
    DBCONFIG::LogRequest request;
    request.entry = entry;
    Enqueue(std::move(request));
    return 0;
}

// Queued behind earlier entries, so those in the range are in the table by the time the purge
// runs.
int LocalLogDataManager::DeleteLocalLog(uint64_t start, uint64_t end) {
    DBCONFIG::LogRequest request;
    request.isEntry = false;
    request.start = start;
    request.end = end;
    Enqueue(std::move(request));
    return 0;
}

// One persistent writer: a request queued at any moment finds it waiting or working.
// Requests that fail are dropped: nobody waits for their result.
int LocalLogDataManager::Run() {
    LeaveStartLock();
    std::vector<DBCONFIG::LogRequest> batch;
    std::unique_lock<std::mutex> lock(queueLock_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        // With 300 requests waiting, the first pass takes 256 and the next 44, provided no others
        // arrive.
        while (!queue_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        // The queue may be empty while its last requests are still unwritten; busy_ keeps Drain
        // from returning in that gap.
        busy_ = true;
        lock.unlock();
        db_.WriteRequests(batch);
        batch.clear();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) drained_.notify_all();
    }
    return 0;
}

// Requests added during the wait count as well, since the condition is an empty queue and an idle
// writer.
bool LocalLogDataManager::Drain(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(queueLock_);
    return drained_.wait_for(lock, limit, [this] { return queue_.empty() && !busy_; });
}

// Reads the table only: an entry still in the queue is not found yet.
int LocalLogDataManager::GetLocalLog(char* userName, long kind, long operationBits, uint64_t start,
                                     uint64_t end, std::vector<CLocalLogInfo>& list) {
    return db_.GetLogs(userName, kind, operationBits, start, end, list);
}

int LocalLogDataManager::GetLocalLog(char* userNo, uint64_t start, uint64_t end,
                                     std::vector<KvDOMAIN::LocalLogInfo>& list) {
    return db_.GetLogs(userNo, start, end, list);
}

int LocalLogDataManager::GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) {
    return db_.GetLog(id, info);
}

int LocalLogDataManager::GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) {
    return db_.GetLogs(list);
}

// Runs at once and so may overtake requests that are still queued.
int LocalLogDataManager::DeleteLocalLog(long id) { return db_.DeleteLogById(id); }

// Returns 0 even when the links could not be stored.
int LocalLogDataManager::WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) {
    db_.WriteClientTrigger(notice);
    return 0;
}

// Returns 0 on failure too, so a list without additions may mean no links or a failed read.
int LocalLogDataManager::GetClientTriggerDevList(std::string& deviceId,
                                                 std::vector<std::string>& cameras) {
    db_.GetClientTriggerCameras(deviceId, cameras);
    return 0;
}

int LocalLogDataManager::ClearAlarmInfoLog() { return db_.ClearAlarmInfo(); }
