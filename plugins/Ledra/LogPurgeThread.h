#pragma once
// The local log page's purge thread: it loads the first range of rows into the page, then
// every ten seconds deletes the rows older than the kept days (read anew each pass). Stopping
// ends the pause at once.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "plugins/Ledra/LogQuery.h"
#include "plugins/Ledra/LogTimes.h"

namespace ledra {

// 2014-01-01 00:00:00: rows older than that are never purged.
constexpr long kOldestPurged = 1388534400;
constexpr int kDefaultKeepDays = 30;
// A hundred years: a longer keep time keeps every row all the same.
constexpr int kMaxKeepDays = 36500;
constexpr int kPurgePauseMs = 10000;

// LogKeepTime as a number of days; 30 when it cannot be read; kNoKeepTime when it holds no
// whole number of days from 1 on ("0", "abc", "30x"): then every row is kept, since such a
// keep span would lie in the future and take every row with it.
constexpr int kNoKeepTime = 0;
int GetKeepDays(IBusiness& business);
// The keep time a setting's text gives, by the rule above.
int ParseKeepDays(const char* text);
// One pass: deletes the rows from 2014-01-01 to now less the keep span, ends included; none
// without a valid keep time.
long PurgeOldRows(IBusiness& business, long now);

class LogPurgeThread {
public:
    LogPurgeThread(IBusiness* business, LogClock clock) : business_(business), clock_(std::move(clock)) {}
    ~LogPurgeThread() { Stop(); }
    LogPurgeThread(const LogPurgeThread&) = delete;
    LogPurgeThread& operator=(const LogPurgeThread&) = delete;

    OutcomeSlot& FirstRows() { return first_rows_; }
    // Once: the first load over [begin, end], then the passes.
    void Start(long begin, long end);
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

private:
    void Run(long begin, long end);

    IBusiness* business_;
    LogClock clock_;
    OutcomeSlot first_rows_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;   // guarded by lock_
    std::thread thread_;  // started and joined by the GUI thread
};

}  // namespace ledra
