/*
 * Stores answers under increasing sequence numbers, with the text in large blocks and the
 * bookkeeping in a ring indexed by the low bits of the number. Keep adds at the new end, Expire
 * moves first_ forward at the old end, and Find follows a hash chain from newest to oldest.
 * Whether an entry is alive is decided by its number alone, from first_ up to but not including
 * next_. There is no lock here, so callers must not overlap changes with other calls.
 */
#include "Platform/SipStack/SipKeptAnswers.h"

#include <algorithm>
#include <functional>

namespace kvsip {
namespace {

// Big enough that a block holds hundreds of answers and is no small block of the heap.
constexpr size_t kKeptBlockBytes = 256 * 1024;
// Must be a power of two: the ring doubles from here and slots are found by masking.
constexpr size_t kFirstKeptEntries = 1024;
// Blocks released at the old end are taken again at the new one rather than given back.
constexpr size_t kMaxSpareBlocks = 2;

}  // namespace

void SipKeptAnswers::Keep(std::string_view key, std::string_view data, std::string_view host,
                          int port, long long untilUs) {
    // A full ring would overwrite its oldest live entry: with 1024 slots, number 1025 falls on
    // slot 1.
    if (Size() == entries_.size()) Grow();
    uint64_t seq = next_;
    char* bytes = Room(key.size() + data.size() + host.size(), seq);
    char* end = std::copy(key.begin(), key.end(), bytes);
    end = std::copy(data.begin(), data.end(), end);
    std::copy(host.begin(), host.end(), end);
    Entry& e = At(seq);
    e.hash = std::hash<std::string_view>()(key);
    e.untilUs = untilUs;
    e.bytes = bytes;
    e.keySize = static_cast<uint32_t>(key.size());
    e.dataSize = static_cast<uint32_t>(data.size());
    e.hostSize = static_cast<uint32_t>(host.size());
    e.port = port;
    uint64_t& chain = chains_[e.hash & (chains_.size() - 1)];
    e.older = chain;
    chain = seq;
    ++next_;
}

bool SipKeptAnswers::Find(std::string_view key, Answer* answer) const {
    // Also protects the mask below, since chains_ has no elements before the first Keep and after
    // Clear.
    if (Size() == 0) return false;
    uint64_t hash = std::hash<std::string_view>()(key);
    // The range is tested before the entry is read, because the slot of an expired number may
    // already hold a newer answer.
    for (uint64_t seq = chains_[hash & (chains_.size() - 1)]; seq >= first_ && seq < next_;) {
        const Entry& e = At(seq);
        if (e.hash == hash && std::string_view(e.bytes, e.keySize) == key) {
            answer->data = std::string_view(e.bytes + e.keySize, e.dataSize);
            answer->host = std::string_view(e.bytes + e.keySize + e.dataSize, e.hostSize);
            answer->port = e.port;
            return true;
        }
        seq = e.older;
    }
    return false;
}

void SipKeptAnswers::Expire(long long nowUs) {
    while (first_ < next_ && At(first_).untilUs <= nowUs) ++first_;
    ReleaseBlocks();
}

long long SipKeptAnswers::OldestUntilUs() const { return Size() == 0 ? 0 : At(first_).untilUs; }

void SipKeptAnswers::Clear() {
    entries_.clear();
    chains_.clear();
    blocks_.clear();
    spare_.clear();
    // Numbers go on rather than restart; the empty ring makes the next Keep call Grow.
    first_ = next_;
}

char* SipKeptAnswers::Room(size_t size, uint64_t seq) {
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < size) {
        Block block;
        if (!spare_.empty() && spare_.back().size >= size) {
            block = std::move(spare_.back());
            spare_.pop_back();
        } else {
            // An answer larger than the usual block gets a block of its own size.
            block.size = std::max(kKeptBlockBytes, size);
            block.bytes.reset(new char[block.size]);
        }
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    char* room = block.bytes.get() + block.used;
    block.used += size;
    block.last = seq;
    return room;
}

void SipKeptAnswers::Grow() {
    std::vector<Entry> grown(std::max(kFirstKeptEntries, entries_.size() * 2));
    for (uint64_t seq = first_; seq < next_; ++seq) grown[seq & (grown.size() - 1)] = At(seq);
    entries_.swap(grown);
    chains_.assign(entries_.size(), 0);
    // Slots and chains depend on the ring's length, so chains are rebuilt, oldest first to leave
    // the newest at the head. The text stays where it is.
    for (uint64_t seq = first_; seq < next_; ++seq) {
        Entry& e = At(seq);
        uint64_t& chain = chains_[e.hash & (chains_.size() - 1)];
        e.older = chain;
        chain = seq;
    }
}

void SipKeptAnswers::ReleaseBlocks() {
    while (!blocks_.empty() && blocks_.front().last < first_) {
        Block block = std::move(blocks_.front());
        blocks_.pop_front();
        // Room appends at used, so a block taken again must start from zero.
        block.used = 0;
        if (spare_.size() < kMaxSpareBlocks) spare_.push_back(std::move(block));
    }
}

}  // namespace kvsip
