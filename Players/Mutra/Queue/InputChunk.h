#pragma once

#include <cstdint>
#include <vector>

// One caller's InputData, copied.
struct InputChunk {
    std::vector<uint8_t> data;
    int mark = 0;  // start/end marks of the "DHAV" parser, else 0
};
