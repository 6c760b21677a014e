/*
 * Passes datagrams from the receiving threads to one taker, which sleeps on a semaphore while the
 * queue is empty. The taker sets waiting_ under the lock before sleeping, and the Push or Close
 * that clears it posts once. A post that comes before sem_wait is kept in the semaphore's count,
 * so the wake-up is not lost.
 */
#include "Transport/Flumen/DatagramQueue.h"

#include <cerrno>

DatagramQueue::DatagramQueue() { sem_init(&ready_, 0, 0); }

DatagramQueue::~DatagramQueue() { sem_destroy(&ready_); }

bool DatagramQueue::TakeWaiter() {
    const bool wake = waiting_;
    waiting_ = false;
    return wake;
}

QueuePush DatagramQueue::Push(const char* data, int len, size_t limit, size_t wakeAt) {
    const size_t size = len > 0 ? static_cast<size_t>(len) : 0;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Tested before closed_, so a full queue answers kFull even once closed.
        if (items_.lengths.size() >= limit) return QueuePush::kFull;
        if (closed_) return QueuePush::kClosed;
        items_.lengths.push_back(static_cast<int>(size));
        try {
            items_.bytes.insert(items_.bytes.end(), data, data + size);
        } catch (...) {
            // Keeps lengths and bytes in step when the bytes cannot be stored.
            items_.lengths.pop_back();
            throw;
        }
        // One wake-up per wait: later pushes before the taker runs find it awake.
        wake = items_.lengths.size() >= wakeAt && TakeWaiter();
    }
    if (wake) sem_post(&ready_);
    return QueuePush::kQueued;
}

bool DatagramQueue::TakeAll(Batch& out) {
    if (out.bytes.capacity() > kKeptBytes) {
        out = Batch();
    } else {
        out.bytes.clear();
        out.lengths.clear();
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!items_.Empty()) {
                // The queue goes on with the taker's emptied buffers and their capacity.
                std::swap(out, items_);
                return true;
            }
            // Checked after the items, so what was queued before Close is still handed out.
            if (closed_) return false;
            waiting_ = true;
        }
        while (sem_wait(&ready_) != 0 && errno == EINTR) {
        }
    }
}

void DatagramQueue::Close() {
    bool wake;
    {
        std::lock_guard<std::mutex> guard(lock_);
        closed_ = true;
        wake = TakeWaiter();
    }
    if (wake) sem_post(&ready_);
}

size_t DatagramQueue::Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return items_.lengths.size();
}
