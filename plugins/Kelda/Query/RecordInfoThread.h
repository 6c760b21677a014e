#pragma once
// RecordInfoThread: gathers the pages of each running record search and hands a search's
// records over in one batch, once all the announced records are there or 5000 ms after its
// latest page. It runs while something is to be collected and waits on a condition between
// scans, woken by a page or by the earliest deadline; the first page after it ended starts it
// again.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Common/Technic/MyThread.h"

class RecordInfoThread : private MyThread {
public:
    static constexpr uint32_t kQuietMs = 5000;
    // Milliseconds that may wrap, as the tick counter does.
    using Clock = std::function<uint32_t()>;
    // True when the handle was still pending (and is no longer).
    using TakePending = std::function<bool(int handle)>;
    using Deliver = std::function<void(std::vector<KvDOMAIN::RecordInfo> records)>;

    RecordInfoThread(TakePending takePending, Deliver deliver, Clock clock = nullptr);
    ~RecordInfoThread() override;

    // A business-manager thread: the page of a search and the total its answer announced.
    void AddPage(int handle, int total, const std::vector<KvDOMAIN::RecordInfo>& records);
    // Ends the collecting; what is still gathered is dropped.
    void StopCollecting();
    // Tests that move an injected clock wake the waiting body with it.
    void Wake();
    bool IsCollecting() const;
    // Passes of the body's scan, for tests and the benchmark.
    uint64_t Scans() const;

private:
    struct Entry {
        uint32_t arrival = 0;
        int total = 0;
        std::vector<KvDOMAIN::RecordInfo> records;
    };

    int Run() override;
    // Under lock_: the first handle due, or 0; otherwise how long until the earliest deadline.
    int DueHandle(uint32_t now, uint32_t* waitMs) const;

    const TakePending takePending_;
    const Deliver deliver_;
    const Clock clock_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<int, Entry> pages_;  // guarded by lock_; by query handle
    bool running_ = false;        // guarded by lock_; a body runs or is being started
    bool stop_ = false;           // guarded by lock_
    bool woken_ = false;          // guarded by lock_
    uint64_t scans_ = 0;          // guarded by lock_
};
