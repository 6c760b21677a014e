/*
 * Gives the playback windows their time in seconds from the steady clock, unless a replacement
 * function is set, which is then asked on each call.
 */
#include "FilePlayer/Video/PlayClock.h"

#include <chrono>

namespace spoolet {
namespace {
std::function<double()>& TestClock() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double PlayClockSeconds() {
    if (TestClock()) return TestClock()();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetPlayClockForTests(std::function<double()> clock) { TestClock() = std::move(clock); }
}  // namespace spoolet
