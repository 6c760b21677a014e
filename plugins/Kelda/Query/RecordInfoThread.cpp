/*
 * Merges the pages of each search by handle and delivers them from a thread of its own. AddPage
 * stores a page, then wakes the body or starts one; Run delivers one due search at a time and ends
 * when none is left. lock_ guards what they share, and running_ tells AddPage whether a start is
 * needed.
 */
#include "plugins/Kelda/Query/RecordInfoThread.h"

#include <chrono>

#include "Platform/Win/TickCount.h"

RecordInfoThread::RecordInfoThread(TakePending takePending, Deliver deliver, Clock clock)
    : takePending_(std::move(takePending)),
      deliver_(std::move(deliver)),
      clock_(clock ? std::move(clock) : Clock([] { return static_cast<uint32_t>(GetTickCount()); })) {
    SetName("RecordInfoThread");
}

RecordInfoThread::~RecordInfoThread() { StopCollecting(); }

void RecordInfoThread::AddPage(int handle, int total,
                               const std::vector<KvDOMAIN::RecordInfo>& records) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!records.empty()) {
            Entry& entry = pages_[handle];
            entry.arrival = clock_();
            entry.total = total;
            entry.records.insert(entry.records.end(), records.begin(), records.end());
        }
        if (running_ || stop_) {
            woken_ = true;
            wake_.notify_all();
            return;
        }
        // Set under the lock before the start, so two pages arriving together start one body.
        running_ = true;
    }
    int started = Start();
    // The last run decided to end under the lock but its thread has not finished yet.
    if (started == kErrAlreadyRunning) {
        Join();
        started = Start();
    }
    if (started != 0) {
        std::lock_guard<std::mutex> guard(lock_);
        // Lets the next page try again; the stored records stay.
        running_ = false;
    }
}

void RecordInfoThread::StopCollecting() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
        wake_.notify_all();
    }
    Stop();
}

void RecordInfoThread::Wake() {
    std::lock_guard<std::mutex> guard(lock_);
    woken_ = true;
    wake_.notify_all();
}

bool RecordInfoThread::IsCollecting() const {
    std::lock_guard<std::mutex> guard(lock_);
    return running_;
}

uint64_t RecordInfoThread::Scans() const {
    std::lock_guard<std::mutex> guard(lock_);
    return scans_;
}

int RecordInfoThread::DueHandle(uint32_t now, uint32_t* waitMs) const {
    uint32_t wait = kQuietMs + 1;
    for (const auto& [handle, entry] : pages_) {
        const uint32_t age = now - entry.arrival;  // unsigned: the counter may wrap
        if (static_cast<int>(entry.records.size()) >= entry.total || age > kQuietMs)
            return handle;
        // The extra 1 matches the strict comparison above: at age 1200 the wait is 3801 ms, which
        // brings the age to 5001.
        wait = std::min(wait, kQuietMs + 1 - age);
    }
    *waitMs = wait;
    return 0;
}

int RecordInfoThread::Run() {
    LeaveStartLock();
    std::unique_lock<std::mutex> lock(lock_);
    while (!stop_ && !pages_.empty()) {
        ++scans_;
        uint32_t waitMs = 0;
        const int due = DueHandle(clock_(), &waitMs);
        if (due == 0) {
            // Cleared under the lock, so a page arriving during the wait is not missed.
            woken_ = false;
            wake_.wait_for(lock, std::chrono::milliseconds(waitMs),
                           [this] { return woken_ || stop_; });
            continue;
        }
        std::vector<KvDOMAIN::RecordInfo> records = std::move(pages_[due].records);
        pages_.erase(due);
        // The callbacks run unlocked, so AddPage can store pages meanwhile.
        lock.unlock();
        // Taken out of the pending list first, so that a late page of it is dropped.
        if (takePending_) takePending_(due);
        if (deliver_) deliver_(std::move(records));
        lock.lock();
    }
    pages_.clear();
    // Falls in the same lock hold as the last look at pages_, so a new page is either seen by this
    // loop or starts another body.
    running_ = false;
    return 0;
}
