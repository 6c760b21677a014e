#pragma once
// Pictures a second, over the last second of shown pictures.
#include <cstdint>
#include <deque>
#include <mutex>

namespace vpcore {

class RateMeter {
public:
    void Tick(int64_t nowMs);
    // 0 with fewer than two pictures in the last second.
    float Rate(int64_t nowMs) const;
    void Reset();

private:
    static constexpr int64_t kWindowMs = 1000;

    mutable std::mutex lock_;
    std::deque<int64_t> ticks_;  // guarded by lock_
};

}  // namespace vpcore
