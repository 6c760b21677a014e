/*
 * Collects the notifications of the net interface and lets a test thread wait until they satisfy a
 * condition. The status, message and download-end callbacks append to their lists under one mutex
 * and signal one condition variable; the getters return copies taken under the same mutex. The
 * waits for statuses are built on WaitFor, which evaluates its condition with the mutex released
 * because such conditions call the getters. Hold blocks status callbacks before they record
 * anything.
 */
#include "Channels/Quillo/tests/StatusProbe.h"

#include <algorithm>

namespace quillotest {

constexpr std::chrono::milliseconds kRecheck(10);

long StatusProbe::onVideoStatusNotify(long status, long channel, int kind) {
    std::unique_lock<std::mutex> guard(lock_);
    // Waiting releases the mutex, so getters, other notifications and Hold still get through. A
    // held status is not in the list until the hold is cleared.
    changed_.wait(guard, [&] { return !hold_; });
    statuses_.push_back(Status{status, channel, kind, std::this_thread::get_id()});
    changed_.notify_all();
    return 0;
}

long StatusProbe::onCommonMsgNotify(long, int, std::string text) {
    std::lock_guard<std::mutex> guard(lock_);
    messages_.push_back(text);
    changed_.notify_all();
    return 0;
}

long StatusProbe::onRecordDownloadEnd(long, long channel, int) {
    std::lock_guard<std::mutex> guard(lock_);
    downloadEnds_.push_back(channel);
    changed_.notify_all();
    return 0;
}

long StatusProbe::onRecordRecordMark(long, const char*, int, int, int,
                                     std::vector<KvDOMAIN::RecordMark>&) {
    return markAnswer;
}

std::vector<long> StatusProbe::StatusesOf(long channel) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<long> out;
    for (const Status& s : statuses_) {
        if (s.channel == channel) out.push_back(s.status);
    }
    return out;
}

std::vector<Status> StatusProbe::All() const {
    std::lock_guard<std::mutex> guard(lock_);
    return statuses_;
}

std::vector<std::string> StatusProbe::CommonMessages() const {
    std::lock_guard<std::mutex> guard(lock_);
    return messages_;
}

std::vector<long> StatusProbe::DownloadEnds() const {
    std::lock_guard<std::mutex> guard(lock_);
    return downloadEnds_;
}

bool StatusProbe::WaitForStatus(long channel, long status,
                                std::chrono::milliseconds timeout) const {
    return WaitFor(
        [&] {
            const std::vector<long> seen = StatusesOf(channel);
            return std::find(seen.begin(), seen.end(), status) != seen.end();
        },
        timeout);
}

bool StatusProbe::WaitForStatuses(long channel, const std::vector<long>& expected,
                                  std::chrono::milliseconds timeout) const {
    return WaitFor(
        [&] {
            const std::vector<long> seen = StatusesOf(channel);
            // The size is checked first because std::equal reads as many elements of seen as
            // expected has. Expecting 100, 113 accepts 100, 113, 0 but not 110, 100, 113.
            return seen.size() >= expected.size() &&
                   std::equal(expected.begin(), expected.end(), seen.begin());
        },
        timeout);
}

bool StatusProbe::WaitFor(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        // The mutex is not recursive, so a condition that calls StatusesOf would deadlock if it
        // were still held. A notice that arrives while it is released can be missed, which delays
        // the next look by no more than the recheck interval.
        guard.unlock();
        const bool met = done();
        guard.lock();
        if (met) return true;
        // Conditions on the test's own counters change without a notice: look again soon.
        const auto next = std::min(deadline, std::chrono::steady_clock::now() + kRecheck);
        // A timeout alone may only mean that the 10 ms recheck is due; the wait gives up only once
        // the deadline has passed too.
        if (changed_.wait_until(guard, next) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            // One last look, again without the mutex, catches a condition that became true during
            // the final wait.
            guard.unlock();
            return done();
        }
    }
}

void StatusProbe::Hold(bool hold) {
    std::lock_guard<std::mutex> guard(lock_);
    hold_ = hold;
    // Wakes the held status callbacks, which test the flag again, as well as any waiting test.
    changed_.notify_all();
}

}  // namespace quillotest
