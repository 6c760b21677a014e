// The received bit rate over the last 30 packets, on a clock the test moves.
#include <gtest/gtest.h>

#include "Channels/Quillo/RateStatistics.h"

namespace rate_statistics_test {

int64_t g_ticks = 0;  // milliseconds of the test's clock
int64_t Ticks() { return g_ticks; }

// A frequency of 1000 ticks a second makes one step of g_ticks a millisecond. The counter is
// shared by the tests, so each sets it to 0 before constructing its statistics.
CRateStatistics::Clock TestClock() {
    CRateStatistics::Clock clock;
    clock.now = &Ticks;
    clock.frequency = 1000;
    return clock;
}

TEST(RateStatistics, IsZeroBeforeAnyPacket) {
    g_ticks = 0;
    CRateStatistics rate(TestClock());
    float kbps = -1;
    EXPECT_EQ(rate.GetVideoKBPS(&kbps), 0);
    EXPECT_EQ(kbps, 0.0f);
}

TEST(RateStatistics, ThirtyOnePacketsASecondApartKeepTheLastThirty) {
    g_ticks = 0;
    CRateStatistics rate(TestClock());
    for (int i = 0; i < 31; ++i) {
        g_ticks += 1000;
        // The last 30 packets hold 30 * 1024 bytes over 30 s, which is 1024 bytes or 8 kbit a
        // second, with 1024 bits to the kbit. The megabyte would push the result far above that if
        // it still counted.
        rate.Add(i == 0 ? 1024 * 1024 : 1024);  // the first leaves the window
    }
    float kbps = 0;
    EXPECT_EQ(rate.GetVideoKBPS(&kbps), 0);
    EXPECT_FLOAT_EQ(kbps, 8.0f);
}

TEST(RateStatistics, AStallBeforeTheStreamIsReadyIsNotCounted) {
    g_ticks = 0;
    CRateStatistics rate(TestClock());
    g_ticks = 60000;
    rate.RestartClock();
    for (int i = 0; i < 10; ++i) {
        g_ticks += 500;
        // Ten packets make 20480 bytes, or 160 kbit, in 5 s: 32 kbps. Counted from construction,
        // the 65 s would give about 2.5.
        rate.Add(2048);
    }
    float kbps = 0;
    rate.GetVideoKBPS(&kbps);
    EXPECT_FLOAT_EQ(kbps, 32.0f);
}

TEST(RateStatistics, ResetEmptiesTheWindow) {
    g_ticks = 0;
    CRateStatistics rate(TestClock());
    g_ticks = 1000;
    rate.Add(4096);
    rate.Reset();
    float kbps = -1;
    rate.GetVideoKBPS(&kbps);
    EXPECT_EQ(kbps, 0.0f);
}

}  // namespace rate_statistics_test
