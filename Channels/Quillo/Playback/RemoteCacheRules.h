#pragma once
// How a cached playback keeps its backlog (bytes cached and not yet played) between bounds:
// the platform is asked to pause, resume or change its sending speed as the backlog crosses
// the thresholds below. All sizes are 64-bit.
#include <cstdint>

// The sending mode last asked of the platform.
enum RemoteMode : int {
    kRemoteNormal = 1,
    kRemotePaused = 2,
    kRemoteFourTimes = 4,
    kRemoteEightTimes = 5,
    kRemoteSixteenTimes = 6,
    kRemoteHalf = 7,
};

struct RemoteCacheRequest {
    int command;  // of the MediaControl: 2 pause, 3 resume, 5 fast, 6 slow
    float value;  // its scale
    int mode;     // the mode once the platform took it
    const char* debugText;
    const char* logText;
};

// What to ask of the platform at this backlog, or null when the mode fits it.
const RemoteCacheRequest* NextRemoteCacheRequest(int64_t backlog, int remoteMode);
