#pragma once
// PageCollector: puts the answer pages of each search together and hands a search over once
// as many rows arrived as it announced, or 5000 ms after its latest page (a slow search that
// keeps sending is not cut off). One worker waits on a condition for a page, a stop or the
// earliest time limit; it hands searches over with no lock held. A stop drops what is pending.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "plugins/Rewa/Query/CollectorClock.h"

template <typename Element>
class PageCollector {
public:
    static constexpr uint32_t kTimeLimitMs = 5000;
    // On the collector's thread.
    using Deliver = std::function<void(int queryId, std::vector<Element>& rows)>;

    explicit PageCollector(Deliver deliver, CollectorClock& clock = CollectorClock::Steady())
        : deliver_(std::move(deliver)), clock_(clock) {}
    ~PageCollector() { Stop(); }
    PageCollector(const PageCollector&) = delete;
    PageCollector& operator=(const PageCollector&) = delete;

    // On the owner's thread, as Stop. An empty page stores nothing.
    void AddPage(int queryId, int total, const std::vector<Element>& page) {
        std::unique_lock<std::mutex> guard(lock_);
        if (!page.empty()) {
            Pending& pending = pages_[queryId];
            pending.tick = clock_.NowMs();
            pending.rows.insert(pending.rows.end(), page.begin(), page.end());
            totals_[queryId] = total;
        }
        if (!worker_.joinable()) {
            quit_ = false;
            worker_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    // Drops what is pending and ends the worker; a later page starts it again.
    void Stop() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            quit_ = true;
            pages_.clear();
            totals_.clear();
            wake_.notify_all();
        }
        if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    }

    // Makes the worker look at its searches again (a test clock has moved).
    void Wake() {
        std::lock_guard<std::mutex> guard(lock_);
        wake_.notify_all();
    }

    size_t PendingSearches() const {
        std::lock_guard<std::mutex> guard(lock_);
        return pages_.size();
    }

private:
    struct Pending {
        uint32_t tick = 0;
        std::vector<Element> rows;
    };

    void Run() {
        std::unique_lock<std::mutex> guard(lock_);
        while (!quit_) {
            if (pages_.empty()) {
                wake_.wait(guard);
                continue;
            }
            const uint32_t now = clock_.NowMs();
            uint32_t wait = kTimeLimitMs + 1;
            auto complete = pages_.end();
            for (auto it = pages_.begin(); it != pages_.end(); ++it) {
                const auto total = totals_.find(it->first);
                const size_t expected = total == totals_.end() || total->second < 0
                                            ? 0
                                            : static_cast<size_t>(total->second);
                const uint32_t age = now - it->second.tick;
                if (it->second.rows.size() >= expected || age > kTimeLimitMs) {
                    complete = it;
                    break;
                }
                wait = std::min(wait, kTimeLimitMs + 1 - age);
            }
            if (complete == pages_.end()) {
                clock_.WaitFor(guard, wake_, wait);
                continue;
            }
            const int id = complete->first;
            std::vector<Element> rows = std::move(complete->second.rows);
            pages_.erase(complete);
            totals_.erase(id);
            guard.unlock();
            deliver_(id, rows);
            guard.lock();
        }
    }

    const Deliver deliver_;
    CollectorClock& clock_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<int, Pending> pages_;  // guarded by lock_; by query id
    std::map<int, int> totals_;     // guarded by lock_; the total each search announced
    bool quit_ = true;              // guarded by lock_
    std::thread worker_;            // started under lock_; joined by Stop
};
