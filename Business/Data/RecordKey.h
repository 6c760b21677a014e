#pragma once
// The key of a cached record: one id text, or a pair of them (owner and camera). Ids are
// compared byte by byte.
#include <cstdint>
#include <cstring>
#include <string_view>

struct RecordKey {
    std::string_view first;
    std::string_view second;
};

inline bool operator==(const RecordKey& a, const RecordKey& b) {
    return a.first == b.first && a.second == b.second;
}

// Eight bytes at a time, then a full avalanche: ids share long prefixes and differ in a few
// digits, which must still reach the low bits that pick a slot.
inline uint64_t HashText(std::string_view text, uint64_t hash) {
    constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, text.data() + i, text.size() - i);
    hash = (hash ^ tail ^ (static_cast<uint64_t>(text.size()) << 56)) * kMultiplier;
    return hash ^ (hash >> 32);
}

inline uint64_t HashOf(const RecordKey& key) {
    uint64_t hash = HashText(key.second, HashText(key.first, 0x2545f4914f6cdd1dull));
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 33);
}
