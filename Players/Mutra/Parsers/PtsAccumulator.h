#pragma once

#include <cstdint>

// A running 90 kHz PTS made of stamp differences, kept below 2^33.
class PtsAccumulator {
public:
    static constexpr int64_t kWrap = int64_t{1} << 33;

    int64_t Advance(uint64_t difference) {
        int64_t pts = previous_ + static_cast<int64_t>(difference);
        // The drop is 2^33 - 1, not 2^33, as in the streams this library has always written.
        if (pts >= kWrap) pts -= kWrap - 1;
        previous_ = pts;
        return pts;
    }

private:
    int64_t previous_ = 0;
};
