/*
 * Keeps a list of window timers against a millisecond count that moves only in Advance, which
 * sends WM_TIMER as due times are reached. SetOn, with either value, drops the timers and sets the
 * count back to zero.
 */
#include "Platform/Ui/ManualTimerClock.h"

#include <algorithm>

#include "Platform/Ui/WindowHandle.h"

ManualTimerClock& ManualTimerClock::Instance() {
    static ManualTimerClock clock;
    return clock;
}

void ManualTimerClock::SetOn(bool on) {
    on_ = on;
    timers_.clear();
    now_ = 0;
}

void ManualTimerClock::Start(HWND hwnd, UINT_PTR id, UINT elapse) {
    Stop(hwnd, id);
    // With a period of 0 the timer would stay due at the same moment and Advance would never leave
    // its loop.
    const uint64_t period = std::max<uint64_t>(elapse, 1);
    timers_.push_back(Timer{hwnd, id, period, now_ + period});
}

void ManualTimerClock::Stop(HWND hwnd, UINT_PTR id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                  timers_.end());
}

void ManualTimerClock::StopAll(HWND hwnd) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

void ManualTimerClock::Advance(UINT ms) {
    const uint64_t end = now_ + ms;
    for (;;) {
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == timers_.end() || next->due > end) break;
        now_ = next->due;
        // Rescheduled before the send, so a handler can still stop or restart this timer. From 0
        // with period 10, Advance(25) fires at 10 and 20 and leaves it due at 30.
        next->due += next->period;
        const HWND hwnd = next->hwnd;
        const UINT_PTR id = next->id;
        // The handler may start or kill timers, so nothing is held across the call.
        SendMessage(hwnd, WM_TIMER, id, 0);
    }
    now_ = end;
}
