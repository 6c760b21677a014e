/*
 * Picks the request that keeps a cached playback's backlog in bounds, from the backlog and the
 * mode last asked for. Pausing is checked first, then resuming, then a table of speeds in which a
 * smaller backlog asks for faster sending. Nothing is remembered here, so the caller must pass
 * back the mode of the last request the platform took.
 */
#include "Channels/Quillo/Playback/RemoteCacheRules.h"

namespace remote_cache_rules {

constexpr int64_t kMiB = 1024 * 1024;
// Over this the sender is paused; a paused sender resumes at or under kResumeAt. Between
// the two nothing changes.
constexpr int64_t kPauseOver = 500 * kMiB - 1;
constexpr int64_t kResumeAt = 400 * kMiB;

const RemoteCacheRequest kPause{2, 0.0f, kRemotePaused,
                                "\n CPlaybackChannel::ControlRemoteCache 暂停\n",
                                " Playback::ControlRemoteCache 暂停......\n"};
const RemoteCacheRequest kResume{3, 1.0f, kRemoteNormal,
                                 "\nCPlaybackChannel::ControlRemoteCache 恢复播放\n",
                                 " Playback::ControlRemoteCache 恢复播放......"};

struct SpeedRule {
    int64_t from;  // the backlog range [from, to); the last rule takes everything below
    int64_t to;
    RemoteCacheRequest request;
};

// The ranges meet without gaps and end at kResumeAt. From there up to the pause threshold no rule
// matches, so a running sender keeps its speed.
const SpeedRule kSpeedRules[] = {
    {300 * kMiB,
     400 * kMiB,
     {6, 0.5f, kRemoteHalf, "\nCPlaybackChannel::ControlRemoteCache 慢进二分之一\n",
      " Playback::ControlRemoteCache 慢进二分之一......"}},
    {200 * kMiB,
     300 * kMiB,
     {6, 1.0f, kRemoteNormal, "\nCPlaybackChannel::ControlRemoteCache 正常速度\n",
      " Playback::ControlRemoteCache 正常速度......"}},
    {100 * kMiB,
     200 * kMiB,
     {5, 4.0f, kRemoteFourTimes, "\nCPlaybackChannel::ControlRemoteCache 四倍速度\n",
      " Playback::ControlRemoteCache 4倍速度....."}},
    {50 * kMiB,
     100 * kMiB,
     {5, 8.0f, kRemoteEightTimes, "\nCPlaybackChannel::ControlRemoteCache 8倍速度\n",
      " Playback::ControlRemoteCache 8倍速度....."}},
    {INT64_MIN,
     50 * kMiB,
     {5, 16.0f, kRemoteSixteenTimes, "\nCPlaybackChannel::ControlRemoteCache 16倍速度\n",
      " Playback::ControlRemoteCache 16倍速度....."}},
};

}  // namespace remote_cache_rules

const RemoteCacheRequest* NextRemoteCacheRequest(int64_t backlog, int remoteMode) {
    using namespace remote_cache_rules;
    if (remoteMode != kRemotePaused && backlog > kPauseOver) return &kPause;
    // Resuming sets normal mode, so a paused sender at 350 MiB gets a resume on this pass and half
    // speed on the next.
    if (remoteMode == kRemotePaused && backlog <= kResumeAt) return &kResume;
    // A sender still paused here has a backlog above every range, so it is never sent a speed
    // change.
    for (const SpeedRule& rule : kSpeedRules) {
        if (backlog >= rule.from && backlog < rule.to)
            return rule.request.mode != remoteMode ? &rule.request : nullptr;
    }
    return nullptr;
}
