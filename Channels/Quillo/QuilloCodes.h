#pragma once
// Result codes of the net interface and the statuses its channels post.

constexpr long kQuilloErrFailed = -1;  // missing argument, object or channel; failed open
constexpr long kQuilloErrNoMemory = -3;
constexpr long kQuilloErrNoLocalFile = -5;  // also: a recording without a player
constexpr long kQuilloErrNotServed = -6;    // also: a value without a player
constexpr long kQuilloErrAce = -1003;
constexpr long kQuilloErrTalkbackActive = -1352;

constexpr int kChannelStatusPlaying = 0;  // also: a download's data flow
constexpr int kChannelStatusOpened = 100;
constexpr int kChannelStatusConnectFailed = 104;
constexpr int kChannelStatusReopen = 110;
constexpr int kChannelStatusFirstPacket = 112;
constexpr int kChannelStatusReady = 113;

// Stream codes of the net media layer that close a channel for good.
inline bool IsFatalStreamCode(int code) {
    return code == -1201 || code == -1309 || code == -1310 || code == -1313 || code == -1314 ||
           (code <= -1354 && code >= -1356);
}

// Besides those, the offline services close a playback or a download for good (a live channel
// connects again after them).
inline bool IsFatalRecordingCode(int code) {
    return IsFatalStreamCode(code) || code == -1311 || code == -1312;
}
