/*
 * Keeps a running sum of the last ten intervals, so that reading a rate is one division and never
 * walks the ring.
 */
#include "Players/Vidra/CFPSStatistics.h"

CFPSStatistics::CFPSStatistics(Clock clock) : clock_(std::move(clock)) {
    const double now = clock_();
    display_.previous = now;
    decoding_.previous = now;
}

void CFPSStatistics::Half::Count(double now) {
    const uint64_t n = count.load() + 1;
    const double interval = now - previous;
    previous = now;
    // Picture n shares its slot with n - 10: picture 11 lands in slot 1 and replaces interval 1.
    const uint32_t slot = static_cast<uint32_t>(n % kWindow);
    double total = sum.load();
    // Past the window the oldest interval leaves as the newest one comes in.
    if (n > kWindow) total -= ring[slot];
    ring[slot] = interval;
    sum.store(total + interval);
    count.store(n);
}

float CFPSStatistics::Half::Rate() const {
    const uint64_t n = count.load();
    const double total = sum.load();
    if (n == 0 || total <= 0) return 0;
    // Four intervals totalling 0.2 s give 4 / 0.2 = 20 pictures a second.
    return static_cast<float>(n >= kWindow ? kWindow / total : n / total);
}
