#include "Transport/Flumen/DatagramQueue.h"

QueuePush DatagramQueue::Push(const char* data, int len, size_t limit) {
    const size_t size = len > 0 ? static_cast<size_t>(len) : 0;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (items_.lengths.size() >= limit) return QueuePush::kFull;
        if (closed_) return QueuePush::kClosed;
        items_.lengths.push_back(static_cast<int>(size));
        try {
            items_.bytes.insert(items_.bytes.end(), data, data + size);
        } catch (...) {
            items_.lengths.pop_back();
            throw;
        }
        wake = waiting_ && items_.lengths.size() == 1;
    }
    if (wake) ready_.notify_one();
    return QueuePush::kQueued;
}

bool DatagramQueue::TakeAll(Batch& out) {
    if (out.bytes.capacity() > kKeptBytes) {
        out = Batch();
    } else {
        out.bytes.clear();
        out.lengths.clear();
    }
    std::unique_lock<std::mutex> guard(lock_);
    while (items_.Empty() && !closed_) {
        waiting_ = true;
        ready_.wait(guard);
        waiting_ = false;
    }
    if (items_.Empty()) return false;
    std::swap(out, items_);
    return true;
}

void DatagramQueue::Close() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        closed_ = true;
    }
    ready_.notify_all();
}

size_t DatagramQueue::Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return items_.lengths.size();
}
