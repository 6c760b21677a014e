#pragma once
// The clock that paces the pictures. Tests give a clock whose sleeps only move its time.
#include <memory>

class PlayerClock {
public:
    virtual ~PlayerClock() = default;
    // Seconds of a monotonic clock.
    virtual double Now() = 0;
    virtual void SleepMs(int ms) = 0;

    static std::shared_ptr<PlayerClock> System();
};
