#pragma once
// One MANSRTSP request of playback control inside a media call.
#include <string>

struct MansRtspRequest {
    int method;      // 1 PLAY, 2 PAUSE, 3 RESUME, 4 TEARDOWN, 5 SPEED, 6 SLOW
    int rangeStart;  // seconds of the npt range; -1 for "now"
    int rangeEnd;    // seconds; -1 when open
    float scale;     // playback speed factor, 1.0 normal
    int cseq;
    std::string session;

    // Only the session is set, as the facade fills the rest before use.
    MansRtspRequest() : session() {}
};
