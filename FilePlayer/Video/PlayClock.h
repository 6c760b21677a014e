#pragma once
// The playback windows' clock: seconds of a monotonic clock, so that differences never turn
// negative (at midnight or when the wall clock is set). Tests give their own.
#include <functional>

namespace spoolet {
double PlayClockSeconds();
// An empty function returns to the monotonic clock.
void SetPlayClockForTests(std::function<double()> clock);
}  // namespace spoolet
