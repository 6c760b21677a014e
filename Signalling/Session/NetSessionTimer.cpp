// The timer table of a session: multi-part camera lists and record searches, gathered by SN
// until their total is reached, and ended by the timer thread when their parts stop.
#include <chrono>

#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

// What expired or completed, called back after the timer mutex is let go.
struct CameraReport {
    long sn = 0;
    std::vector<KvDOMAIN::Camera> cameras;
};
struct RecordReport {
    long sn = 0;
    std::string deviceId;
    int result = 0;
    int total = 0;
    std::vector<KvDOMAIN::RecordInfo> records;
};

// Both ways a record search can end, completion and expiry, come through here, and both call it
// with timerMutex_ released, so the notifier may call back into the session.
void Report(NetSession* session, INetNotifier* notifier, RecordReport& r) {
    notifier->onSearchRecordFileByTimeR(session, r.deviceId.c_str(), static_cast<int>(r.sn),
                                        r.result, r.total, r.records);
}

}  // namespace

// Must run before the first part can arrive: OnRecordInfoResult drops a part whose sn has no
// entry. Starting an sn that is already present replaces its entry and empties its list, so parts
// of two collections never mix.
void NetSessionImpl::StartCollection(int sn, TimerKind kind, std::string deviceId) {
    std::lock_guard<std::mutex> guard(timerMutex_);
    TimerEntry entry;
    entry.kind = kind;
    entry.start = SokelTime::Now();
    entry.deviceId = std::move(deviceId);
    timerEntries_[sn] = entry;
    if (kind == kTimerCamera) {
        // The subscript also creates the list when the sn is new, and an empty list counts as a
        // running collection.
        cameraResults_[sn].clear();
    } else {
        recordResults_[sn].clear();
    }
    // The timer thread waits for the earliest entry, or for none.
    timerWake_.Set();
}

void NetSessionImpl::TimerThread() {
    while (!IsStopping()) {
        // A negative result means no entry is left, so the thread sleeps until timerWake_ or the
        // stop signal ends the wait.
        long long waitMs = ExpireCollections();
        stop_.WaitUntil(timerWake_, waitMs < 0 ? std::chrono::steady_clock::time_point::max()
                                               : std::chrono::steady_clock::now() +
                                                     std::chrono::milliseconds(waitMs));
    }
}

// Moves expired lists into local reports under the mutex and calls the notifier only after
// releasing it. Returns the milliseconds until the next deadline, or -1 when no entry remains.
long long NetSessionImpl::ExpireCollections() {
    std::vector<CameraReport> cameras;
    std::vector<RecordReport> records;
    long long waitMs = -1;
    {
        std::lock_guard<std::mutex> guard(timerMutex_);
        uint32_t limit = SokelTime::ScaledMs(kCollectionMs);
        // No increment in the header: a running entry steps on with ++it, an expired one continues
        // from the iterator that erase returns.
        for (auto it = timerEntries_.begin(); it != timerEntries_.end();) {
            uint32_t since = SokelTime::Since(it->second.start);
            if (since < limit) {
                // Its parts may still move its start on: it is looked at again by then.
                long long left = limit - since;
                // Keeps the nearest deadline. With a limit of 5000 and entries aged 1000 and 4500,
                // left is 4000 and then 500, so waitMs ends as 500.
                if (waitMs < 0 || left < waitMs) waitMs = left;
                ++it;
                continue;
            }
            long sn = it->first;
            if (it->second.kind == kTimerCamera) {
                auto found = cameraResults_.find(sn);
                if (found != cameraResults_.end()) {
                    cameras.push_back(CameraReport{sn, std::move(found->second)});
                    cameraResults_.erase(found);
                }
            } else {
                auto found = recordResults_.find(sn);
                if (found != recordResults_.end()) {
                    RecordReport r;
                    r.sn = sn;
                    r.deviceId = it->second.deviceId;
                    r.result = static_cast<int>(kErrIncomplete);
                    // An expired search reports the number of records that did arrive, not the
                    // announced total: 6 of 10 gives total 6 with kErrIncomplete.
                    r.total = static_cast<int>(found->second.size());
                    r.records = std::move(found->second);
                    records.push_back(std::move(r));
                    recordResults_.erase(found);
                }
            }
            it = timerEntries_.erase(it);
        }
    }
    INetNotifier* notifier = GetNotifier();
    // The expired lists have already left the tables, so without a notifier they are discarded,
    // not kept for a later round.
    if (notifier == nullptr) return waitMs;
    for (CameraReport& r : cameras) {
        notifier->onQueryCameraR(this, static_cast<int>(r.sn), static_cast<int>(kErrIncomplete),
                                 r.cameras);
    }
    for (RecordReport& r : records) Report(this, notifier, r);
    return waitMs;
}

// Adds one part to its search and reports the search once the count equals total. Parts for an sn
// that has expired, completed or never started are ignored.
void NetSessionImpl::OnRecordInfoResult(long sn, std::string deviceId, int total,
                                        std::vector<KvDOMAIN::RecordInfo>& items) {
    RecordReport done;
    {
        std::lock_guard<std::mutex> guard(timerMutex_);
        auto entry = timerEntries_.find(sn);
        auto results = recordResults_.find(sn);
        if (entry == timerEntries_.end() || results == recordResults_.end()) return;
        results->second.insert(results->second.end(), items.begin(), items.end());
        // With a total of 10, a first part of 4 keeps the search open and a second of 6 completes
        // it. A total of 0 with no items completes at once.
        if (static_cast<int>(results->second.size()) != total) {
            entry->second.total = total;
            // Each part restarts the time allowed. The timer thread needs no wake for this, since
            // the deadline only moves later: it wakes at the old one, finds the entry still young
            // and waits again.
            entry->second.start = SokelTime::Now();
            return;
        }
        // Entry and list go under the same lock that ExpireCollections takes, so a search is
        // reported either as complete or as expired, not as both.
        timerEntries_.erase(entry);
        done.sn = sn;
        done.deviceId = std::move(deviceId);
        done.total = total;
        done.records = std::move(results->second);
        recordResults_.erase(results);
    }
    if (INetNotifier* notifier = GetNotifier()) Report(this, notifier, done);
}

}  // namespace SOKEL_LIB
