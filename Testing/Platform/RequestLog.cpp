/*
 * Keeps received requests behind one mutex so that tests can list them, count them or block until
 * enough have come. Only Add wakes waiters. Matchers run with the lock held, so they must not call
 * back into the log, whose mutex is not recursive.
 */
#include "Testing/Platform/RequestLog.h"

namespace kvtest {

void RequestLog::SetObserver(Observer observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void RequestLog::Add(ReceivedRequest request) {
    // Copied under the lock and called after its release, so the observer may itself query the
    // log, which already holds this request.
    Observer observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        observer = observer_;
        requests_.push_back(request);
    }
    changed_.notify_all();
    if (observer) {
        observer(request);
    }
}

std::vector<ReceivedRequest> RequestLog::All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t RequestLog::Count(const Match& match) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t count = 0;
    for (const ReceivedRequest& request : requests_) {
        count += match(request) ? 1 : 0;
    }
    return count;
}

bool RequestLog::WaitFor(const Match& match, std::chrono::milliseconds timeout,
                         ReceivedRequest* found, std::size_t count) const {
    std::unique_lock<std::mutex> lock(mutex_);
    const ReceivedRequest* last = nullptr;
    // Each wake recounts the whole log, so requests added before the call count too. The pointer
    // kept in `last` stays valid because the lock is held until the copy below.
    const bool arrived = changed_.wait_for(lock, timeout, [&] {
        std::size_t seen = 0;
        for (const ReceivedRequest& request : requests_) {
            if (match(request)) {
                last = &request;
                ++seen;
            }
        }
        return seen >= count;
    });
    if (arrived && found != nullptr) {
        *found = *last;
    }
    return arrived;
}

void RequestLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

}  // namespace kvtest
