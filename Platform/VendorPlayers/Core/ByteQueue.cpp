/*
 * Passes bytes from a writer to a waiting reader through a ring under one lock. Write adds behind
 * the queued bytes and signals, Read takes from head_, and Interrupt holds until Reset.
 */
#include "Platform/VendorPlayers/Core/ByteQueue.h"

#include <algorithm>
#include <cstring>

namespace vpcore {

// At least one byte, because positions are taken modulo the ring's size.
ByteQueue::ByteQueue(size_t capacity) : ring_(std::max<size_t>(capacity, 1)) {}

bool ByteQueue::Write(const uint8_t* data, size_t length) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (interrupted_ || length > ring_.size() - size_) return false;
        if (length == 0) return true;
        // With a ring of 10, head_ 7 and size_ 2, the tail is 9: a block of 4 puts one byte there
        // and three at the start.
        size_t tail = (head_ + size_) % ring_.size();
        const size_t first = std::min(length, ring_.size() - tail);
        std::memcpy(&ring_[tail], data, first);
        std::memcpy(&ring_[0], data + first, length - first);
        size_ += length;
    }
    readable_.notify_one();
    return true;
}

size_t ByteQueue::Read(uint8_t* out, size_t max) {
    std::unique_lock<std::mutex> guard(lock_);
    readable_.wait(guard, [this] { return interrupted_ || size_ > 0; });
    // An interrupt wins over bytes still queued; they are not handed out.
    if (interrupted_) return 0;
    const size_t n = std::min(max, size_);
    const size_t first = std::min(n, ring_.size() - head_);
    std::memcpy(out, &ring_[head_], first);
    std::memcpy(out + first, &ring_[0], n - first);
    head_ = (head_ + n) % ring_.size();
    size_ -= n;
    return n;
}

void ByteQueue::Interrupt() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        interrupted_ = true;
    }
    readable_.notify_all();
}

void ByteQueue::Reset() {
    std::lock_guard<std::mutex> guard(lock_);
    head_ = 0;
    size_ = 0;
    interrupted_ = false;
}

size_t ByteQueue::Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return size_;
}

}  // namespace vpcore
