/*
 * Stores pushed bytes in a list of blocks and reads them back in order, across block borders. A
 * running byte count, changed under the same lock as the blocks, serves both the limit check and
 * Size.
 */
#include "Players/Tamb/CAudioDataQueue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

CAudioDataQueue::CAudioDataQueue(int byteLimit) : byteLimit_(byteLimit) {}

bool CAudioDataQueue::Push(const void* data, int length) {
    if (length < 0) return false;
    if (data == nullptr || length == 0) return true;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::unique_lock<std::shared_mutex> guard(lock_);
    // Summed in 64 bits, since two large int values could overflow.
    if (static_cast<int64_t>(queuedBytes_) + length > byteLimit_) return false;
    try {
        // The block's size includes bytes already read: a last block of 1000 bytes with 900 read
        // still takes only 280 more.
        if (!blocks_.empty() && blocks_.back().data.size() + length <= static_cast<size_t>(kCoalesceBytes)) {
            std::vector<unsigned char>& tail = blocks_.back().data;
            tail.insert(tail.end(), bytes, bytes + length);
        } else {
            if (blocks_.size() >= static_cast<size_t>(kMaxBlocks)) return false;
            AudioDataBlock block;
            // Reserving at least kCoalesceBytes lets later small pieces join without a new
            // allocation.
            block.data.reserve(std::max(length, kCoalesceBytes));
            block.data.assign(bytes, bytes + length);
            blocks_.push_back(std::move(block));
        }
    } catch (const std::bad_alloc&) {
        return false;  // both forms leave the queue as it was
    }
    queuedBytes_ += length;
    return true;
}

int CAudioDataQueue::Read(void* destination, int wanted) {
    auto* out = static_cast<unsigned char*>(destination);
    std::unique_lock<std::shared_mutex> guard(lock_);
    int copied = 0;
    while (copied < wanted && !blocks_.empty()) {
        AudioDataBlock& block = blocks_.front();
        const int available = static_cast<int>(block.data.size()) - block.readOffset;
        const int take = std::min(available, wanted - copied);
        std::memcpy(out + copied, block.data.data() + block.readOffset, take);
        copied += take;
        block.readOffset += take;
        // Blocks are never empty and go once used up, so each pass copies something. With two
        // blocks of 1000, a read of 1280 removes the first and leaves the second at offset 280.
        if (block.readOffset == static_cast<int>(block.data.size())) blocks_.pop_front();
    }
    queuedBytes_ -= copied;
    return copied;
}

int CAudioDataQueue::Size() const {
    std::shared_lock<std::shared_mutex> guard(lock_);
    return queuedBytes_;
}
