#pragma once
// The one clock rule of the signalling library: every time limit, interval and pause it waits
// out (13 s login, 10 s keepalive, 45 s peer silence, 32 s answers, 10 s collections, 1 s
// ticks ...) is its real value times a process-wide scale factor. In use the factor is 1;
// tests set a small one (0.01 turns the 13 s login limit into 130 ms) so that no test waits
// out a real limit. Code of the library never sleeps or compares ticks against a bare number:
// it passes the real value through these functions.
#include <chrono>
#include <cstdint>

namespace SokelTime {

// KV_SOKEL_TIME_SCALE from the environment at first use (a positive number), else 1.
double Scale();
// A positive factor; anything else restores 1.
void SetScale(double scale);

// A real duration as this process waits it; at least 1 ms when the real one is positive.
std::chrono::milliseconds Scaled(std::chrono::milliseconds real);
// The same for limits compared against tick differences (milliseconds).
uint32_t ScaledMs(uint32_t realMs);
// Now plus seconds (scaled); seconds -1 (or below) waits without limit.
std::chrono::steady_clock::time_point DeadlineAfter(long seconds);

// The millisecond tick count of the platform layer, and the unsigned difference to a tick.
uint32_t Now();
uint32_t Since(uint32_t tick);

// Holds the tick count (Now, Since) at one value for its life, so that a test can sit exactly
// on a limit measured in ticks; waits and deadlines are unaffected.
class ScopedFrozenTicks {
public:
    explicit ScopedFrozenTicks(uint32_t tick);
    ~ScopedFrozenTicks();
    // Moves the held tick without letting the real one through meanwhile.
    void MoveTo(uint32_t tick);
    ScopedFrozenTicks(const ScopedFrozenTicks&) = delete;
    ScopedFrozenTicks& operator=(const ScopedFrozenTicks&) = delete;
};

// Sets a factor for its life, then restores the one before (tests).
class ScopedScale {
public:
    explicit ScopedScale(double scale);
    ~ScopedScale();
    ScopedScale(const ScopedScale&) = delete;
    ScopedScale& operator=(const ScopedScale&) = delete;

private:
    double previous_;
};

}  // namespace SokelTime
