#pragma once

#include <cstdint>
#include <vector>

// One unit of media waiting in a stream of the multiplexer.
struct Block {
    int64_t pts = 0;  // 90 kHz
    int64_t dts = 0;
    int key = 0;  // 1: the pack also carries a system header and a program stream map
    std::vector<uint8_t> data;
};
