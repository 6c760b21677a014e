#pragma once
// Every request the platform received, in arrival order, for tests to inspect and wait on.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "Testing/Platform/PlatformTypes.h"

namespace kvtest {

class RequestLog {
public:
    using Match = std::function<bool(const ReceivedRequest&)>;
    using Observer = std::function<void(const ReceivedRequest&)>;

    // Called for each request as it is added, on the adding thread, without the log's lock.
    void SetObserver(Observer observer);

    void Add(ReceivedRequest request);
    std::vector<ReceivedRequest> All() const;
    std::size_t Count(const Match& match) const;
    // Waits until `count` matching requests have arrived; the last of them goes to `found`.
    bool WaitFor(const Match& match, std::chrono::milliseconds timeout,
                 ReceivedRequest* found = nullptr, std::size_t count = 1) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ReceivedRequest> requests_;  // guarded by mutex_
    Observer observer_;                      // guarded by mutex_
};

}  // namespace kvtest
