/*
 * Keeps the times of recent ticks and derives a rate from the gaps between them. Rate filters by
 * age again, so it falls to 0 when ticks stop.
 */
#include "Platform/VendorPlayers/Core/RateMeter.h"

namespace vpcore {

void RateMeter::Tick(int64_t nowMs) {
    std::lock_guard<std::mutex> guard(lock_);
    ticks_.push_back(nowMs);
    while (!ticks_.empty() && ticks_.front() < nowMs - kWindowMs) ticks_.pop_front();
}

float RateMeter::Rate(int64_t nowMs) const {
    std::lock_guard<std::mutex> guard(lock_);
    size_t first = 0;
    while (first < ticks_.size() && ticks_[first] < nowMs - kWindowMs) ++first;
    const size_t count = ticks_.size() - first;
    if (count < 2) return 0.0f;
    const int64_t span = ticks_.back() - ticks_[first];
    if (span <= 0) return 0.0f;
    // Ticks at 0, 40 and 80 ms make two gaps over 80 ms: 25 a second.
    return static_cast<float>(count - 1) * 1000.0f / static_cast<float>(span);
}

void RateMeter::Reset() {
    std::lock_guard<std::mutex> guard(lock_);
    ticks_.clear();
}

}  // namespace vpcore
