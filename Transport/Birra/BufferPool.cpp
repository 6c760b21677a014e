/*
 * Hands out raw char arrays of one size and keeps returned ones on a mutex-guarded free list, up
 * to a limit, for the next taker.
 */
#include "Transport/Birra/BufferPool.h"

BufferPool::BufferPool(size_t bufferSize, size_t maxKept)
    : bufferSize_(bufferSize), maxKept_(maxKept) {}

BufferPool::~BufferPool() {
    for (char* b : free_) delete[] b;
}

// Never destroyed: threads may still give buffers back while the process ends.
BufferPool& BufferPool::Datagrams() {
    static BufferPool* pool = new BufferPool(2048, 2048);
    return *pool;
}

BufferPool& BufferPool::Blocks() {
    static BufferPool* pool = new BufferPool(128, 8192);
    return *pool;
}

char* BufferPool::Take() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!free_.empty()) {
            char* b = free_.back();
            free_.pop_back();
            return b;
        }
    }
    return new char[bufferSize_];
}

// The buffer must come from new char[], as Take's do, because it may be deleted here or in the
// destructor.
void BufferPool::Give(char* buffer) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (free_.size() < maxKept_) {
            free_.push_back(buffer);
            return;
        }
    }
    delete[] buffer;
}
