#pragma once
// The datagrams waiting for one UDP connection's thread, as bytes end to end with their
// lengths. The receiving thread appends; the connection's thread takes everything at once
// by swapping buffers, so once warm nothing is allocated per datagram and no allocator lock
// is shared with the other connections.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "Transport/Birra/SyncQueue.h"

class DatagramQueue {
public:
    // What a take hands over: datagram i is `lengths[i]` bytes of `bytes`, in arrival order.
    struct Batch {
        std::vector<char> bytes;
        std::vector<int> lengths;
        bool Empty() const { return lengths.empty(); }
    };

    // Buffers grown beyond this by a burst are given back once it has been taken.
    static constexpr size_t kKeptBytes = 1048576;

    DatagramQueue() = default;
    DatagramQueue(const DatagramQueue&) = delete;
    DatagramQueue& operator=(const DatagramQueue&) = delete;

    // Refused when `limit` datagrams are queued or the queue is closed. Wakes the taker only
    // when the queue was empty. Throws std::bad_alloc, queueing nothing, when it cannot grow.
    QueuePush Push(const char* data, int len, size_t limit);
    // Waits until something is queued and swaps all of it into `out` (emptied first). False
    // once the queue is closed and empty.
    bool TakeAll(Batch& out);
    // Wakes the taker; what is queued can still be taken.
    void Close();
    size_t Size() const;

private:
    mutable std::mutex lock_;
    std::condition_variable ready_;
    Batch items_;          // guarded by lock_
    bool closed_ = false;  // guarded by lock_
    bool waiting_ = false; // guarded by lock_
};
