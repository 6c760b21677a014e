/*
 * Puts integers together and takes them apart byte by byte, so the machine's byte order and the
 * pointer's alignment do not matter, and compares the start of a buffer with a known prefix.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Reads of device stream fields; callers check the offsets against the chunk first.
inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t ReadLe32(const uint8_t* p) {
    // Widened before shifting, because a top byte of 0x80 or more would not fit a signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline int ReadBe16(const uint8_t* p) { return p[0] << 8 | p[1]; }

// The length is tested first, so a short buffer is never read past its end.
inline bool HasPrefix(const uint8_t* data, int length, const void* prefix, int prefixLength) {
    return length >= prefixLength &&
           std::memcmp(data, prefix, static_cast<size_t>(prefixLength)) == 0;
}

// 00 00 01 followed by `id`.
inline bool HasStartCode(const uint8_t* data, int length, uint8_t id) {
    const uint8_t code[4] = {0, 0, 1, id};
    return HasPrefix(data, length, code, 4);
}

// Keeps the low 16 bits: 0x12345 is written as 23 45.
inline void WriteBe16(uint8_t* p, int value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}
