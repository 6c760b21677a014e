#pragma once
// A closable FIFO between threads. The consumer takes everything queued at once, so a busy
// pipeline pays one wake-up per batch rather than one per item; the two sides swap vectors,
// so once warm nothing is allocated (memory never wanders from one thread to another).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

enum class QueuePush { kQueued, kFull, kClosed };

template <class T>
class SyncQueue {
public:
    SyncQueue() = default;
    SyncQueue(const SyncQueue&) = delete;
    SyncQueue& operator=(const SyncQueue&) = delete;

    // Refused when the queue already holds `limit` items, or is closed; `sizeAfter` receives
    // the count including the new item.
    QueuePush Push(T item, size_t limit = SIZE_MAX, size_t* sizeAfter = nullptr) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (items_.size() >= limit) return QueuePush::kFull;
            if (closed_) return QueuePush::kClosed;
            items_.push_back(std::move(item));
            if (sizeAfter != nullptr) *sizeAfter = items_.size();
            wake = waiting_ > 0;
        }
        if (wake) ready_.notify_one();
        return QueuePush::kQueued;
    }

    // Queues all of `items` (emptied) with one wake-up; false when closed.
    bool PushAll(std::vector<T>& items) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (closed_) return false;
            for (T& item : items) items_.push_back(std::move(item));
            wake = waiting_ > 0;
        }
        items.clear();
        if (wake) ready_.notify_one();
        return true;
    }

    // Waits until something is queued, then moves all of it into `out` (cleared first).
    // False once the queue is closed and empty.
    bool TakeAll(std::vector<T>& out) {
        out.clear();
        std::unique_lock<std::mutex> guard(lock_);
        while (items_.empty() && !closed_) {
            ++waiting_;
            ready_.wait(guard);
            --waiting_;
        }
        if (items_.empty()) return false;
        out.swap(items_);
        return true;
    }

    // Wakes every waiter; items already queued can still be taken.
    void Close() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            closed_ = true;
        }
        ready_.notify_all();
    }

    void Reopen() {
        std::lock_guard<std::mutex> guard(lock_);
        closed_ = false;
    }

    bool IsClosed() const {
        std::lock_guard<std::mutex> guard(lock_);
        return closed_;
    }

    size_t Size() const {
        std::lock_guard<std::mutex> guard(lock_);
        return items_.size();
    }

private:
    mutable std::mutex lock_;
    std::condition_variable ready_;
    std::vector<T> items_;  // guarded by lock_
    bool closed_ = false;   // guarded by lock_
    int waiting_ = 0;       // guarded by lock_
};
