#pragma once
// Byte store between a producer pushing pieces of any size and a consumer pulling fixed
// amounts. Blocks are allocated once by Init; bytes become readable in whole blocks.
#include <cstddef>
#include <list>

#include "Common/Technic/KvMutex.h"

class VBufferT {
public:
    static constexpr unsigned kBlockSize = 65536;

    VBufferT() = default;
    ~VBufferT();
    VBufferT(const VBufferT&) = delete;
    VBufferT& operator=(const VBufferT&) = delete;

    // 1 when count blocks were made (earlier ones are freed first); 0 otherwise.
    int Init(unsigned count);
    void FreeAll();
    // 1 when every byte was stored; 0, with nothing stored, when they do not fit.
    int Write(const unsigned char* data, unsigned length);
    // 1 when length bytes were readable and copied out; 0 and nothing consumed otherwise.
    int Read(unsigned char* dest, unsigned length, unsigned& readCount);
    // Empties the readable blocks; the block being filled keeps its bytes.
    void Clear();
    unsigned Size();

private:
    struct Block {
        unsigned char bytes[kBlockSize];
        unsigned readPos = 0;
        unsigned count = 0;
    };
    void Recycle(std::list<Block*>::iterator it);
    void FreeAllLocked();

    KvMutex lock_;
    std::list<Block*> data_;  // guarded by lock_; full blocks, oldest first
    std::list<Block*> free_;  // guarded by lock_; the head is the block being filled
    unsigned readable_ = 0;       // guarded by lock_
    unsigned dataCapacity_ = 0;   // guarded by lock_
    unsigned freeCapacity_ = 0;   // guarded by lock_
};
