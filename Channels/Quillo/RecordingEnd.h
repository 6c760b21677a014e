#pragma once
// When a recording's end may be taken. The platform's end notice comes by the signalling
// connection and can overtake the last media packets: the end is taken once no packet came
// for kQuietMs, or kWaitMs after the notice at the latest.
#include <cstdint>

class RecordingEnd {
public:
    static constexpr uint64_t kQuietMs = 200;
    static constexpr uint64_t kWaitMs = 2000;

    // Times on the process clock, in milliseconds. The first call after a notice starts the
    // wait; true once the end may be taken, which makes ready for the next notice.
    bool Reached(uint64_t now, uint64_t lastDataAt) {
        if (noticeSeenAt_ == 0) noticeSeenAt_ = now;
        if (now - lastDataAt < kQuietMs && now - noticeSeenAt_ < kWaitMs) return false;
        noticeSeenAt_ = 0;
        return true;
    }
    // A new notice: its wait starts afresh.
    void Restart() { noticeSeenAt_ = 0; }

private:
    uint64_t noticeSeenAt_ = 0;
};
