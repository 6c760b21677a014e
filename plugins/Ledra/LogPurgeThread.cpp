/*
 * Loads the page's first rows on a worker thread, then deletes outdated rows in passes until told
 * to stop. Run delivers the load's outcome through first_rows_ before the first pass, and from
 * then on shares stop_ with the GUI thread under lock_. Stop sets the flag, ends the pause and
 * joins; the flag stays set, so one object serves one run.
 */
#include "plugins/Ledra/LogPurgeThread.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "Business/IBusiness.h"
#include "Business/Settings.h"

namespace ledra {

int ParseKeepDays(const char* text) {
    if (text == nullptr) return kNoKeepTime;
    while (*text == ' ') ++text;
    // strtol would accept a sign, so "+5" and "-3" are turned away before it is called.
    if (*text < '0' || *text > '9') return kNoKeepTime;
    char* end = nullptr;
    errno = 0;
    const long days = std::strtol(text, &end, 10);
    while (*end == ' ') ++end;
    if (*end != '\0' || days < 1) return kNoKeepTime;
    return errno == ERANGE || days > kMaxKeepDays ? kMaxKeepDays : static_cast<int>(days);
}

int GetKeepDays(IBusiness& business) {
    KvDOMAIN::Cavel entry;
    if (business.GetCavel(Setting::kLogKeepTime, entry) != 0) return kDefaultKeepDays;
    return ParseKeepDays(entry.PrimaryValue);
}

long PurgeOldRows(IBusiness& business, long now) {
    const int keepDays = GetKeepDays(business);
    if (keepDays == kNoKeepTime) return 0;
    // With one day kept the cut is now - 86399: a row of that second goes, one a second newer
    // stays.
    const long cut = now - KeepSpan(keepDays);
    return business.DeleteLocalLog(static_cast<uint64_t>(kOldestPurged), static_cast<uint64_t>(cut));
}

void LogPurgeThread::Start(long begin, long end) {
    if (thread_.joinable()) return;
    thread_ = std::thread([this, begin, end] { Run(begin, end); });
}

void LogPurgeThread::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LogPurgeThread::Run(long begin, long end) {
    if (business_ != nullptr) {
        LocalLogQuery all;
        all.begin = begin;
        all.end = end;
        first_rows_.Deliver(RunQuery(*business_, all));
    } else {
        // Without a business object the page still gets an answer, with a negative result and no
        // rows.
        first_rows_.Deliver(QueryOutcome{-5, {}});
    }
    std::unique_lock<std::mutex> hold(lock_);
    while (!stop_) {
        // The lock is not held during the pass, so Stop can set the flag meanwhile; the wait's
        // predicate then sees it and does not sleep.
        hold.unlock();
        // A failed pass is tried again by the next one.
        if (business_ != nullptr) PurgeOldRows(*business_, clock_());
        hold.lock();
        wake_.wait_for(hold, std::chrono::milliseconds(kPurgePauseMs), [this] { return stop_; });
    }
}

}  // namespace ledra
