/*
 * Moves fixed blocks between two lists: Write fills the head of free_ and passes it to data_ once
 * full, Read drains the front of data_, and Recycle returns it to the tail of free_. Blocks are
 * allocated in Init alone. Bytes in a partly filled block do not count as readable yet.
 * FreeAllLocked and Recycle must run with lock_ already held.
 */
#include "Common/Technic/VBufferT.h"

#include <cstring>
#include <new>

VBufferT::~VBufferT() { FreeAll(); }

void VBufferT::FreeAllLocked() {
    for (Block* b : data_) delete b;
    for (Block* b : free_) delete b;
    data_.clear();
    free_.clear();
    readable_ = dataCapacity_ = freeCapacity_ = 0;
}

void VBufferT::FreeAll() {
    lock_.Lock(__FILE__, __LINE__);
    FreeAllLocked();
    lock_.Unlock();
}

int VBufferT::Init(unsigned count) {
    lock_.Lock(__FILE__, __LINE__);
    FreeAllLocked();
    int result = 0;
    try {
        for (unsigned i = 0; i < count; ++i) {
            free_.push_back(new Block);
            freeCapacity_ += kBlockSize;
        }
        result = count > 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        // All or nothing: the blocks made so far are freed and result stays 0.
        FreeAllLocked();
    }
    lock_.Unlock();
    return result;
}

int VBufferT::Write(const unsigned char* data, unsigned length) {
    lock_.Lock(__FILE__, __LINE__);
    // The head block may already be partly filled: the room is what is really left, so that
    // a write that does not fit is refused whole instead of being stored in part.
    const unsigned headUsed = free_.empty() ? 0 : free_.front()->count;
    // A non-empty free_ has at least kBlockSize of capacity, so the subtraction cannot wrap. With
    // two empty blocks, a write of 70000 leaves 4464 bytes in the second, and then at most 61072
    // more fit.
    if (data == nullptr || length == 0 || length > freeCapacity_ - headUsed) {
        lock_.Unlock();
        return 0;
    }
    while (length > 0) {
        Block* head = free_.front();
        const unsigned room = kBlockSize - head->count;
        // A piece that exactly fills the block takes the path below, so a full block moves to
        // data_ at once.
        if (length < room) {
            std::memcpy(head->bytes + head->count, data, length);
            head->count += length;
            break;
        }
        std::memcpy(head->bytes + head->count, data, room);
        head->count = kBlockSize;
        data += room;
        length -= room;
        readable_ += kBlockSize;
        dataCapacity_ += kBlockSize;
        freeCapacity_ -= kBlockSize;
        data_.splice(data_.end(), free_, free_.begin());
    }
    lock_.Unlock();
    return 1;
}

void VBufferT::Recycle(std::list<Block*>::iterator it) {
    Block* b = *it;
    std::memset(b->bytes, 0, sizeof(b->bytes));
    b->count = 0;
    b->readPos = 0;
    dataCapacity_ -= kBlockSize;
    freeCapacity_ += kBlockSize;
    // Goes to the tail, so a partly filled head stays the block being written. Splicing moves the
    // list node without allocating.
    free_.splice(free_.end(), data_, it);
}

int VBufferT::Read(unsigned char* dest, unsigned length, unsigned& readCount) {
    readCount = 0;
    lock_.Lock(__FILE__, __LINE__);
    if (dest == nullptr || length == 0 || data_.empty() || readable_ < length) {
        lock_.Unlock();
        return 0;
    }
    unsigned copied = 0;
    while (copied < length) {
        Block* b = data_.front();
        const unsigned wanted = length - copied;
        // Reading 100000 from two full blocks recycles the first and takes 34464 from the second,
        // leaving it with readPos 34464 and count 31072.
        if (b->count > wanted) {
            std::memcpy(dest + copied, b->bytes + b->readPos, wanted);
            b->readPos += wanted;
            b->count -= wanted;
            readable_ -= wanted;
            copied = length;
        } else {
            std::memcpy(dest + copied, b->bytes + b->readPos, b->count);
            copied += b->count;
            readable_ -= b->count;
            Recycle(data_.begin());
        }
    }
    readCount = length;
    lock_.Unlock();
    return 1;
}

void VBufferT::Clear() {
    lock_.Lock(__FILE__, __LINE__);
    while (!data_.empty()) Recycle(data_.begin());
    // Recycle leaves readable_ alone, so it is reset here.
    readable_ = 0;
    dataCapacity_ = 0;
    lock_.Unlock();
}

unsigned VBufferT::Size() {
    lock_.Lock(__FILE__, __LINE__);
    const unsigned size = readable_;
    lock_.Unlock();
    return size;
}
