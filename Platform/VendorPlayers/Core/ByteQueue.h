#pragma once
// The bytes a caller pushes into a player, waiting for its demuxer: a fixed-size ring that
// takes a block whole or not at all, and a reader that waits for bytes.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vpcore {

class ByteQueue {
public:
    explicit ByteQueue(size_t capacity);
    ByteQueue(const ByteQueue&) = delete;
    ByteQueue& operator=(const ByteQueue&) = delete;

    // False when the bytes do not fit into the free room, or the queue is interrupted.
    bool Write(const uint8_t* data, size_t length);
    // Waits until bytes are there; 0 once interrupted.
    size_t Read(uint8_t* out, size_t max);
    // Wakes the reader for good and refuses writes, until Reset.
    void Interrupt();
    // Empty and open again.
    void Reset();

    size_t Capacity() const { return ring_.size(); }
    size_t Size() const;

private:
    mutable std::mutex lock_;
    std::condition_variable readable_;
    std::vector<uint8_t> ring_;  // guarded by lock_
    size_t head_ = 0;            // guarded by lock_; the oldest byte
    size_t size_ = 0;            // guarded by lock_
    bool interrupted_ = false;   // guarded by lock_
};

}  // namespace vpcore
