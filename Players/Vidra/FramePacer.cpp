#include "Players/Vidra/FramePacer.h"

#include <cmath>

void FramePacer::Start(double now) {
    frameTimer_ = now;
    lastDelay_ = kInitialDelay;
}

double FramePacer::Next(double pts, double speed, bool hasAudio, double audioClock, double now) {
    double delay = pts - lastPts_.load();
    // A jump (a seek, a new stream) keeps the spacing seen last.
    if (delay <= 0 || delay >= kMaxDelay) delay = lastDelay_;
    lastDelay_ = delay;
    lastPts_.store(pts);
    delay *= speed;
    if (hasAudio) {
        const double diff = pts - audioClock;
        const double threshold = delay > kSyncThresholdMin ? delay : kSyncThresholdMin;
        if (std::fabs(diff) < kNoSyncLimit) {
            if (diff <= -threshold) {
                delay = 0;
            } else if (diff >= threshold) {
                delay *= 2;
            }
        }
    }
    frameTimer_ += delay;
    // That far behind, on a machine that decodes no faster than the pictures play, every
    // later picture would be late too and none would be shown again.
    if (frameTimer_ - now < -kMaxLag) {
        frameTimer_ = now;
        return 0;
    }
    return frameTimer_ - now;
}

int FramePacer::SleepMs(double wait) {
    const int wholeMs = static_cast<int>(wait * 1000);
    return static_cast<int>(wholeMs * kSleepShare);
}
