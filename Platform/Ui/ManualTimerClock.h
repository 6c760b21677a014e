#pragma once
// A clock for window timers that only moves when a test advances it, so that timers of
// seconds fire at once and in a known order.
#include <cstdint>
#include <vector>

#include "Platform/Ui/WinDef.h"

class ManualTimerClock {
public:
    static ManualTimerClock& Instance();

    ManualTimerClock(const ManualTimerClock&) = delete;
    ManualTimerClock& operator=(const ManualTimerClock&) = delete;

    // GUI thread only, as the timers themselves.
    bool IsOn() const { return on_; }
    void SetOn(bool on);
    void Start(HWND hwnd, UINT_PTR id, UINT elapse);
    void Stop(HWND hwnd, UINT_PTR id);
    void StopAll(HWND hwnd);
    // Delivers every WM_TIMER that falls due, in time order.
    void Advance(UINT ms);

private:
    ManualTimerClock() = default;

    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        uint64_t period;
        uint64_t due;
    };

    bool on_ = false;
    uint64_t now_ = 0;
    std::vector<Timer> timers_;
};
