/*
 * Copies a datagram into a pooled buffer when it fits and into a heap array when it does not, and
 * picks the object's own memory by the same kind of size test.
 */
#include "Transport/Birra/CDataBlock.h"

#include <cstring>

#include "Transport/Birra/BufferPool.h"

CDataBlock::CDataBlock(const char* data, int len) : len_(len > 0 ? len : 0) {
    const size_t size = static_cast<size_t>(len_);
    BufferPool& pool = BufferPool::Datagrams();
    data_ = size <= pool.GetBufferSize() ? pool.Take() : new char[size];
    if (size > 0) std::memcpy(data_, data, size);
}

CDataBlock::~CDataBlock() {
    BufferPool& pool = BufferPool::Datagrams();
    // Must mirror the constructor's test: 2048 bytes go back to the pool, 2049 are deleted.
    if (static_cast<size_t>(len_) <= pool.GetBufferSize()) {
        pool.Give(data_);
    } else {
        delete[] data_;
    }
}

void* CDataBlock::operator new(size_t size) {
    BufferPool& pool = BufferPool::Blocks();
    return size <= pool.GetBufferSize() ? pool.Take() : ::operator new(size);
}

void CDataBlock::operator delete(void* p, size_t size) {
    BufferPool& pool = BufferPool::Blocks();
    if (size <= pool.GetBufferSize()) {
        pool.Give(static_cast<char*>(p));
    } else {
        ::operator delete(p);
    }
}
