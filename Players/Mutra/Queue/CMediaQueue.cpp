/*
 * Hands items from pushers to poppers under one mutex and one condition, moving the data instead
 * of copying it. The byte count follows the items in the deque, and Push compares it with the
 * limit. Close ends both directions at once, while Clear empties the queue and wakes waiting
 * pushers.
 */
#include "Players/Mutra/Queue/CMediaQueue.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "Players/Mutra/Queue/EsFrame.h"
#include "Players/Mutra/Queue/InputChunk.h"

template <class Item>
struct CMediaQueue<Item>::Sync {
    mutable boost::mutex mutex;
    boost::condition_variable changed;
};

template <class Item>
CMediaQueue<Item>::CMediaQueue(uint64_t byteLimit) : byteLimit_(byteLimit), sync_(new Sync) {}

// Defaulted here because unique_ptr needs the complete Sync to delete it.
template <class Item>
CMediaQueue<Item>::~CMediaQueue() = default;

template <class Item>
bool CMediaQueue<Item>::Push(Item& item) {
    boost::unique_lock<boost::mutex> lock(sync_->mutex);
    // The fill is tested before the item is added: with a limit of 10 and 9 bytes queued, a 5-byte
    // item goes in and makes 14.
    if (!closed_ && queuedBytes_ >= byteLimit_) sync_->changed.wait(lock);
    if (closed_) return false;
    // Counted before the move, which leaves the item's vector empty.
    queuedBytes_ += item.data.size();
    items_.push_back(std::move(item));
    // Pushers and poppers share one condition, so wake them all: a single wake-up
    // could reach a waiting pusher while a popper sleeps on an item.
    sync_->changed.notify_all();
    return true;
}

template <class Item>
bool CMediaQueue<Item>::Pop(Item& out) {
    boost::unique_lock<boost::mutex> lock(sync_->mutex);
    for (;;) {
        if (closed_) return false;
        if (!items_.empty()) break;
        sync_->changed.wait(lock);
    }
    out = std::move(items_.front());
    items_.pop_front();
    queuedBytes_ -= out.data.size();
    sync_->changed.notify_all();
    return true;
}

template <class Item>
void CMediaQueue<Item>::Close() {
    boost::lock_guard<boost::mutex> lock(sync_->mutex);
    closed_ = true;
    sync_->changed.notify_all();
}

template <class Item>
void CMediaQueue<Item>::Clear() {
    // Declared outside the lock's scope, so the items are freed after the mutex is released.
    std::deque<Item> dropped;
    {
        boost::lock_guard<boost::mutex> lock(sync_->mutex);
        dropped.swap(items_);
        queuedBytes_ = 0;
        sync_->changed.notify_all();
    }
}

template <class Item>
uint64_t CMediaQueue<Item>::QueuedBytes() const {
    boost::lock_guard<boost::mutex> lock(sync_->mutex);
    return queuedBytes_;
}

template <class Item>
int CMediaQueue<Item>::Count() const {
    boost::lock_guard<boost::mutex> lock(sync_->mutex);
    return static_cast<int>(items_.size());
}

template class CMediaQueue<InputChunk>;
template class CMediaQueue<EsFrame>;
