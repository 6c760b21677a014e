#include <gtest/gtest.h>

#include "Players/Vidra/FramePacer.h"

namespace frame_pacer_test {

constexpr double kNow = 100.0;

// Has shown a picture at pts 1.0, with the timer at kNow.
void Prime(FramePacer& pacer) {
    pacer.Start(kNow);
    pacer.Next(1.0, 1.0, false, 0, kNow);
    pacer.ResetTimer(kNow);
}

TEST(FramePacer, DelayFollowsSpacingSpeedAndSound) {
    struct Case {
        const char* what;
        double pts;
        double speed;
        bool sound;
        double audioClock;
        double wait;
    } cases[] = {
        {"normal spacing", 1.04, 1.0, false, 0, 0.04},
        {"fast play halves it", 1.04, 0.5, false, 0, 0.02},
        {"slow play doubles it", 1.04, 2.0, false, 0, 0.08},
        {"a jump keeps the last spacing", 9.0, 1.0, false, 0, 0.04},
        {"a step back keeps the last spacing", 0.5, 1.0, false, 0, 0.04},
        {"0.2 s behind the sound: at once", 1.04, 1.0, true, 1.24, 0.0},
        {"0.2 s ahead of the sound: twice", 1.04, 1.0, true, 0.84, 0.08},
        {"in step with the sound", 1.04, 1.0, true, 1.04, 0.04},
        {"12 s apart: no correction", 1.04, 1.0, true, 13.04, 0.04},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        Prime(pacer);
        EXPECT_NEAR(pacer.Next(c.pts, c.speed, c.sound, c.audioClock, kNow), c.wait, 1e-9)
            << c.what;
    }
}

TEST(FramePacer, SleepsSixtyPercentOfWholeMilliseconds) {
    EXPECT_EQ(FramePacer::SleepMs(0.020), 12);
    EXPECT_EQ(FramePacer::SleepMs(0.0409), 24);
    EXPECT_EQ(FramePacer::SleepMs(0.0009), 0);
}

TEST(FramePacer, ALatePictureAdvancesTheTimerForTheNextOne) {
    FramePacer pacer;
    Prime(pacer);
    // The thread woke 0.1 s late: the picture is due in the past.
    EXPECT_LT(pacer.Next(1.04, 1.0, false, 0, kNow + 0.1), 0);
    // The next one is measured against the advanced timer, not the wake-up.
    EXPECT_NEAR(pacer.Next(1.08, 1.0, false, 0, kNow + 0.1), kNow + 0.08 - (kNow + 0.1), 1e-9);
    EXPECT_DOUBLE_EQ(pacer.LastFramePts(), 1.08);
}

TEST(FramePacer, APictureMoreThanASecondLateRestartsTheTimerAndIsShown) {
    struct Case {
        double late;  // how far past its time the picture comes
        bool shown;
    } cases[] = {{0.99, false}, {1.01, true}, {30.0, true}};
    for (const Case& c : cases) {
        FramePacer pacer;
        Prime(pacer);
        const double now = kNow + 0.04 + c.late;
        const double wait = pacer.Next(1.04, 1.0, false, 0, now);
        EXPECT_EQ(wait >= 0, c.shown) << c.late << " s late";
        // Shown, it is the timer's new start: the next picture is one spacing on.
        if (c.shown) EXPECT_NEAR(pacer.Next(1.08, 1.0, false, 0, now), 0.04, 1e-9) << c.late;
    }
}

}  // namespace frame_pacer_test
