#pragma once

#include <cstdint>
#include <vector>

// One frame cut from a vendor stream, on its way to the output stage.
struct EsFrame {
    static constexpr int kKeyFrame = 0;
    static constexpr int kOtherFrame = 1;

    std::vector<uint8_t> data;
    int kind = kOtherFrame;  // kKeyFrame, kOtherFrame; the transport stream parser adds class 2
    int64_t pts = 0;         // 90 kHz
    int64_t dts = 0;         // always 0
};
