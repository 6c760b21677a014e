#pragma once
// The plug-in handles this module hands out: ids from 1 up, each naming one manager, so that a
// stale or forged handle finds nothing. InitPlugIn adds on the host's loading thread, the other
// exports look up on the GUI thread.
#include <map>
#include <memory>
#include <mutex>

#include "plugins/Rewa/PlaybackManager.h"

class PlaybackHandles {
public:
    static PlaybackHandles& Instance();

    int Add(std::unique_ptr<CPlaybackManager> manager);
    // Null for a handle below 1 and for one not handed out or taken back.
    CPlaybackManager* Find(int handle) const;
    std::unique_ptr<CPlaybackManager> Take(int handle);

private:
    mutable std::mutex lock_;
    std::map<int, std::unique_ptr<CPlaybackManager>> managers_;  // guarded by lock_
    int last_ = 0;                                               // guarded by lock_
};
