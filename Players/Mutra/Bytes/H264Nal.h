#pragma once

#include <cstdint>

// The H.264 NAL unit types the key-frame scans look at.
constexpr int kNalSps = 7;
constexpr int kNalPps = 8;
constexpr int kNalAccessUnitDelimiter = 9;

// 00 00 00 01; callers check that four bytes are there.
inline bool IsStartCode4(const uint8_t* p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1;
}

inline int NalType(uint8_t header) { return header & 0x1F; }
