#pragma once
// The key of a cached record: one id text, or a pair of them (owner and camera). Ids are
// compared byte by byte.
#include <cstdint>
#include <string_view>

struct RecordKey {
    std::string_view first;
    std::string_view second;
};

inline bool operator==(const RecordKey& a, const RecordKey& b) {
    return a.first == b.first && a.second == b.second;
}

// FNV-1a over both texts, with a separator no id holds.
inline uint64_t HashOf(const RecordKey& key) {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (char c : key.first) add(static_cast<unsigned char>(c));
    add(0);
    for (char c : key.second) add(static_cast<unsigned char>(c));
    return hash;
}
