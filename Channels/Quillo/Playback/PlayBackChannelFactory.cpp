/*
 * Builds a playback channel and hands it out as a CVideoChannel; if allocating the channel fails,
 * the pointer is null.
 */
#include "Channels/Quillo/Playback/PlayBackChannelFactory.h"

#include <new>

#include "Channels/Quillo/Playback/PlaybackChannel.h"

std::shared_ptr<CVideoChannel> CreatePlayBackChannel(
    std::shared_ptr<CPlayStatusNotifyTask> statusTask, CTessel* layer) {
    return std::shared_ptr<CPlaybackChannel>(new (std::nothrow)
                                                 CPlaybackChannel(std::move(statusTask), layer));
}
