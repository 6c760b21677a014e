#pragma once
// The final answers of non-INVITE server transactions over UDP, kept for Timer J (64*T1) so
// that a repeat of the request gets the same answer again. At thousands of requests a second
// tens of thousands wait at once: scattered among the small blocks of the messages in flight,
// they would make every allocation of every message dearer the higher the rate. So they live
// apart, one after the other in big blocks, and go in the order they came, which is the
// order of their deadlines. A hash of newest-first chains finds them; an expired answer
// simply ends its chain, so nothing is unlinked.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace kvsip {

class SipKeptAnswers {
public:
    struct Answer {
        std::string_view data;
        std::string_view host;
        int port = 0;
    };

    SipKeptAnswers() = default;
    SipKeptAnswers(const SipKeptAnswers&) = delete;
    SipKeptAnswers& operator=(const SipKeptAnswers&) = delete;

    // Keeps the answer to the request of the key until untilUs; a later one for the same key
    // is the one found.
    void Keep(std::string_view key, std::string_view data, std::string_view host, int port,
              long long untilUs);
    // The answer kept for the key; its views hold until the next Keep, Expire or Clear.
    bool Find(std::string_view key, Answer* answer) const;
    // Drops the oldest ones as long as their time is up; one kept longer than those after it
    // (the timer scale changed meanwhile) holds them a little longer.
    void Expire(long long nowUs);
    // When the oldest one's time is up; 0 when none is kept.
    long long OldestUntilUs() const;
    size_t Size() const { return static_cast<size_t>(next_ - first_); }
    void Clear();

private:
    struct Entry {
        uint64_t hash = 0;
        uint64_t older = 0;  // the next one in its chain; expired or 0 ends it
        long long untilUs = 0;
        const char* bytes = nullptr;  // key, data and host, one after the other
        uint32_t keySize = 0;
        uint32_t dataSize = 0;
        uint32_t hostSize = 0;
        int port = 0;
    };
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t used = 0;
        uint64_t last = 0;  // the newest entry in it
    };

    char* Room(size_t size, uint64_t seq);
    void Grow();
    Entry& At(uint64_t seq) { return entries_[seq & (entries_.size() - 1)]; }
    const Entry& At(uint64_t seq) const { return entries_[seq & (entries_.size() - 1)]; }
    void ReleaseBlocks();

    std::vector<Entry> entries_;    // a ring by sequence number; a power of two long
    std::vector<uint64_t> chains_;  // the newest entry of each hash chain; as long as entries_
    std::deque<Block> blocks_;      // oldest first
    std::vector<Block> spare_;      // released blocks, used again before new ones
    uint64_t first_ = 1;            // the oldest entry kept
    uint64_t next_ = 1;             // the sequence number of the next one
};

}  // namespace kvsip
