#pragma once
// When the rendering thread shows its next picture: the pictures' own spacing times the speed
// factor, pulled towards the sound when there is sound, measured on a running frame timer
// that absorbs late wake-ups.
#include <atomic>

class FramePacer {
public:
    static constexpr double kInitialDelay = 0.04;
    static constexpr double kSyncThresholdMin = 0.01;
    static constexpr double kNoSyncLimit = 10.0;
    static constexpr double kMaxDelay = 1.0;
    static constexpr double kMaxLag = 1.0;
    static constexpr double kSleepShare = 0.6;
    static constexpr int kNoTimestampSleepMs = 40;

    // The thread starts: the timer runs from now.
    void Start(double now);
    // After a pause or a stall the timer runs from now, so the next pictures are not rushed.
    void ResetTimer(double now) { frameTimer_ = now; }

    // pts in seconds; audioClock is read only when hasAudio. Returns the wait until the
    // picture is due, in seconds: negative when it is already late. A picture more than
    // kMaxLag late restarts the timer and is due at once.
    double Next(double pts, double speed, bool hasAudio, double audioClock, double now);

    // The share of the wait that the thread sleeps, in whole milliseconds.
    static int SleepMs(double wait);

    // Any thread.
    double LastFramePts() const { return lastPts_.load(); }

private:
    double frameTimer_ = 0;
    double lastDelay_ = kInitialDelay;
    std::atomic<double> lastPts_{0};
};
