#pragma once

#include <cstdint>
#include <deque>
#include <memory>

// Bounded blocking FIFO between a caller and a worker, or between two workers.
// The byte limit is soft: a pusher that finds the queue full waits once, until the
// next pop, push or close, and then appends whatever the fill.
// Item is InputChunk or EsFrame (instantiated in the .cpp).
template <class Item>
class CMediaQueue {
public:
    explicit CMediaQueue(uint64_t byteLimit);
    ~CMediaQueue();
    CMediaQueue(const CMediaQueue&) = delete;
    CMediaQueue& operator=(const CMediaQueue&) = delete;

    // False when the queue is closed; the item then stays with the caller.
    bool Push(Item& item);
    // Waits for an item; false as soon as the queue is closed, even with items left.
    bool Pop(Item& out);
    // For good: refuses pushes and wakes every waiter.
    void Close();
    // Drops every item; the closed mark stays as it is.
    void Clear();
    uint64_t QueuedBytes() const;
    int Count() const;

private:
    struct Sync;  // the lock and condition, kept out of this header

    const uint64_t byteLimit_;
    std::unique_ptr<Sync> sync_;
    std::deque<Item> items_;    // guarded by sync_
    uint64_t queuedBytes_ = 0;  // guarded by sync_
    bool closed_ = false;       // guarded by sync_
};
