#pragma once
// The datagrams waiting for one UDP connection's thread, as bytes end to end with their
// lengths. The receiving threads append; the connection's thread (the one taker) takes
// everything at once by swapping buffers, so once warm nothing is allocated per datagram and
// no allocator lock is shared with the other connections. The taker sleeps on a semaphore
// outside the lock: a condition variable would take the lock back on waking in a way that
// costs every take a second system call.
#include <semaphore.h>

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

    DatagramQueue();
    ~DatagramQueue();
    DatagramQueue(const DatagramQueue&) = delete;
    DatagramQueue& operator=(const DatagramQueue&) = delete;

    // Refused when `limit` datagrams are queued or the queue is closed. Wakes a waiting taker
    // once the queue holds `wakeAt` datagrams or more, so a producer that knows the taker has
    // nothing to do before a later datagram can spare it the wake-ups. Throws std::bad_alloc,
    // queueing nothing, when it cannot grow.
    QueuePush Push(const char* data, int len, size_t limit, size_t wakeAt = 1);
    // Waits until something is queued and swaps all of it into `out` (emptied first). False
    // once the queue is closed and empty. One thread takes.
    bool TakeAll(Batch& out);
    // Wakes the taker; what is queued can still be taken.
    void Close();
    size_t Size() const;

private:
    // Whether the taker announced a wait, which the caller then ends by posting `ready_`
    // (after letting go of the lock). With lock_ held.
    bool TakeWaiter();

    mutable std::mutex lock_;
    Batch items_;          // guarded by lock_
    bool closed_ = false;  // guarded by lock_
    // The taker is about to sleep or sleeps; whoever clears it posts `ready_` once.
    bool waiting_ = false;  // guarded by lock_
    sem_t ready_;
};
