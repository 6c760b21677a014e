#pragma once
// The received bit rate of a video channel over its last 30 packets: a rolling window of packet
// sizes and of the gaps between packets.
#include <atomic>
#include <cstdint>

class CRateStatistics {
public:
    // Ticks of a monotonic counter and the counter's ticks per second; tests inject their own.
    struct Clock {
        int64_t (*now)() = nullptr;
        int64_t frequency = 0;
    };
    static Clock SteadyClock();

    explicit CRateStatistics(Clock clock = SteadyClock());

    // Clears the window and starts the clock.
    void Reset();
    // Starts the clock again without clearing the window, so that a stall is not counted.
    void RestartClock();
    // On the receive thread; constant time, no allocation.
    void Add(int64_t bytes);
    // Kilobits (of 1024 bits) per second; 0 before any byte. Always 0.
    int GetVideoKBPS(float* out) const;

private:
    static constexpr unsigned kWindow = 30;

    Clock clock_;
    // Written on the receive thread, read on the caller's without a lock: a reading that
    // overlaps an update may mix an old sum with a new one, and nothing depends on it.
    int count_ = 0;
    std::atomic<int64_t> lastTime_{0};  // also written by RestartClock on the worker
    int64_t bytes_[kWindow] = {};
    std::atomic<int64_t> byteSum_{0};
    double gaps_[kWindow] = {};
    std::atomic<double> gapSum_{0.0};
};
