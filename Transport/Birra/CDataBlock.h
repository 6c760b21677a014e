#pragma once
// A copy of one datagram. Blocks and datagram-sized copies live in recycled buffers; make
// them with new (not make_shared), so that the object comes from the pool.
#include <cstddef>

class CDataBlock {
public:
    CDataBlock(const char* data, int len);
    virtual ~CDataBlock();
    CDataBlock(const CDataBlock&) = delete;
    CDataBlock& operator=(const CDataBlock&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    const char* Data() const { return data_; }
    int Length() const { return len_; }

private:
    char* data_;
    int len_;
};
