/*
 * Keeps a rolling bit rate from packet sizes and the gaps between packets. Add overwrites the
 * oldest entry of two ring arrays and corrects two running sums, so GetVideoKBPS divides the sums
 * without walking the window. RestartClock moves only the moment from which the next gap is
 * measured.
 */
#include "Channels/Quillo/RateStatistics.h"

#include <chrono>

namespace {
int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

CRateStatistics::Clock CRateStatistics::SteadyClock() {
    Clock clock;
    clock.now = &SteadyNanoseconds;
    clock.frequency = 1000000000;
    return clock;
}

// clock_ has to be set first, because Reset reads it through RestartClock.
CRateStatistics::CRateStatistics(Clock clock) : clock_(clock) { Reset(); }

void CRateStatistics::Reset() {
    count_ = 0;
    for (unsigned i = 0; i < kWindow; ++i) {
        bytes_[i] = 0;
        gaps_[i] = 0.0;
    }
    byteSum_.store(0, std::memory_order_relaxed);
    gapSum_.store(0.0, std::memory_order_relaxed);
    RestartClock();
}

void CRateStatistics::RestartClock() { lastTime_.store(clock_.now(), std::memory_order_relaxed); }

void CRateStatistics::Add(int64_t bytes) {
    ++count_;
    // Packet 30 goes to slot 0 and packet 31 to slot 1, over packet 1. Only from packet 31 on does
    // a slot hold an old entry to subtract.
    const unsigned slot = static_cast<unsigned>(count_) % kWindow;
    const bool full = count_ > static_cast<int>(kWindow);
    int64_t byteSum = byteSum_.load(std::memory_order_relaxed);
    if (full) byteSum -= bytes_[slot];
    bytes_[slot] = bytes;
    byteSum_.store(byteSum + bytes, std::memory_order_relaxed);

    const int64_t now = clock_.now();
    // One atomic step, so a RestartClock on the worker falls wholly before or after it.
    const int64_t last = lastTime_.exchange(now, std::memory_order_relaxed);
    const double gap = static_cast<double>(now - last) / static_cast<double>(clock_.frequency);
    double gapSum = gapSum_.load(std::memory_order_relaxed) + gap;
    if (full) gapSum -= gaps_[slot];
    gapSum_.store(gapSum, std::memory_order_relaxed);
    gaps_[slot] = gap;
}

int CRateStatistics::GetVideoKBPS(float* out) const {
    const int64_t byteSum = byteSum_.load(std::memory_order_relaxed);
    const double gapSum = gapSum_.load(std::memory_order_relaxed);
    // For example, 30 packets of 1024 bytes with gaps adding up to one second give 30720 * 8 /
    // 1024 / 1 = 240.
    float rate = 0.0f;
    // A window of packets that all came at one instant has no rate yet.
    if (byteSum != 0 && gapSum > 0.0)
        rate = static_cast<float>(static_cast<double>(byteSum) * 8.0 / 1024.0 / gapSum);
    if (out != nullptr) *out = rate;
    return 0;
}
