#pragma once
// The input queue of one codec half: pushed pieces kept in order, read back in units of any
// size across the pieces' borders.
#include <deque>
#include <shared_mutex>
#include <vector>

class CAudioDataQueue {
public:
    static constexpr int kMaxBlocks = 1024;
    // A piece joins the last block while that block stays within this size, so a stream of
    // tiny pushes cannot fill the ring with less than one coding unit.
    static constexpr int kCoalesceBytes = 1280;

    explicit CAudioDataQueue(int byteLimit);
    CAudioDataQueue(const CAudioDataQueue&) = delete;
    CAudioDataQueue& operator=(const CAudioDataQueue&) = delete;

    // false: refused (ring full, over the byte limit, negative length or no memory), nothing
    // queued and nothing lost. Null or empty pieces are taken and ignored.
    bool Push(const void* data, int length);
    // Copies up to `wanted` bytes, oldest first; returns the count copied.
    int Read(void* destination, int wanted);
    // The bytes pushed and not yet read.
    int Size() const;

private:
    struct AudioDataBlock {
        std::vector<unsigned char> data;
        int readOffset = 0;  // bytes of data already read
    };

    const int byteLimit_;
    mutable std::shared_mutex lock_;
    int queuedBytes_ = 0;                 // guarded by lock_
    std::deque<AudioDataBlock> blocks_;   // guarded by lock_
};
