/*
 * Checks the rate counters against a clock that the tests move by hand, so the expected rates
 * follow from plain sums and nothing sleeps.
 */
#include <gtest/gtest.h>

#include "Players/Vidra/CFPSStatistics.h"

TEST(CFPSStatistics, MeanOfTheLastTenIntervals) {
    double now = 0;
    CFPSStatistics stats([&now] { return now; });
    EXPECT_EQ(stats.DisplayRate(), 0.0f);
    for (int i = 0; i < 4; ++i) {
        now += 0.04;
        stats.CountDisplayed();
    }
    // Four intervals of 0.04 s: 4 / 0.16 = 25.
    EXPECT_NEAR(stats.DisplayRate(), 25.0f, 1e-3);
    // The decoding half is apart.
    EXPECT_EQ(stats.DecodingRate(), 0.0f);
}

TEST(CFPSStatistics, AnIntervalLeavesTheWindowAfterTenMore) {
    double now = 0;
    CFPSStatistics stats([&now] { return now; });
    now += 1.0;
    stats.CountDisplayed();
    for (int i = 0; i < 9; ++i) {
        now += 0.05;
        stats.CountDisplayed();
    }
    EXPECT_NEAR(stats.DisplayRate(), 10 / (1.0 + 9 * 0.05), 1e-3);
    now += 0.05;
    stats.CountDisplayed();
    // The eleventh count pushes the 1 s interval out, leaving ten of 0.05 s, while DisplayCount
    // still counts all eleven.
    EXPECT_NEAR(stats.DisplayRate(), 20.0f, 1e-3);
    EXPECT_EQ(stats.DisplayCount(), 11u);
}

TEST(CFPSStatistics, RestartMeasuresFromNow) {
    double now = 5;
    CFPSStatistics stats([&now] { return now; });
    now = 50;
    stats.RestartDecoding();
    now += 0.02;
    stats.CountDecoded();
    // Measured from the restart at 50, not from the construction at 5: 1 / 0.02 = 50.
    EXPECT_NEAR(stats.DecodingRate(), 50.0f, 1e-3);
}
