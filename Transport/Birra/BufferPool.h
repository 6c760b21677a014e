#pragma once
// Fixed-size buffers recycled between threads. A datagram copy is made on one thread and
// freed on another; at media rates plain allocation makes the allocator grow and trim the
// heap of the allocating thread without end (page faults, unmaps and the TLB shootdowns
// they cost every thread of the process). Recycled buffers avoid all of that.
#include <cstddef>
#include <mutex>
#include <vector>

class BufferPool {
public:
    BufferPool(size_t bufferSize, size_t maxKept);
    ~BufferPool();
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // Datagram copies: 2048 bytes, at most 2048 kept (4 MiB).
    static BufferPool& Datagrams();
    // The block objects that hold them: 128 bytes, at most 8192 kept (1 MiB).
    static BufferPool& Blocks();

    size_t GetBufferSize() const { return bufferSize_; }
    char* Take();
    void Give(char* buffer);

private:
    const size_t bufferSize_;
    const size_t maxKept_;
    std::mutex lock_;
    std::vector<char*> free_;  // guarded by lock_
};
