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
    const char* p = text.data();
    size_t left = text.size();
    hash ^= left * kMultiplier;
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (left == 0) return hash;
    uint64_t tail = 0;
    if (text.size() >= 8) {
        // The last eight bytes, of which the first 8 - left were hashed already.
        std::memcpy(&tail, p + left - 8, 8);
        tail >>= 8 * (8 - left);
    } else {
        for (size_t k = 0; k < left; ++k) tail |= static_cast<uint64_t>(static_cast<uint8_t>(p[k])) << (8 * k);
    }
    hash = (hash ^ tail) * kMultiplier;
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
