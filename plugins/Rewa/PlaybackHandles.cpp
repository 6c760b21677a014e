/*
 * Owns the managers behind the plug-in handles and looks them up by number under one lock.
 */
#include "plugins/Rewa/PlaybackHandles.h"

PlaybackHandles& PlaybackHandles::Instance() {
    static PlaybackHandles handles;
    return handles;
}

int PlaybackHandles::Add(std::unique_ptr<CPlaybackManager> manager) {
    std::lock_guard<std::mutex> guard(lock_);
    // Counted up before use, so the first handle is 1, and a number is not given out again after
    // Take.
    managers_[++last_] = std::move(manager);
    return last_;
}

CPlaybackManager* PlaybackHandles::Find(int handle) const {
    if (handle < 1) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    auto it = managers_.find(handle);
    // The pointer stays valid until Take hands the manager's ownership away.
    return it == managers_.end() ? nullptr : it->second.get();
}

std::unique_ptr<CPlaybackManager> PlaybackHandles::Take(int handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = managers_.find(handle);
    if (it == managers_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the manager.
    auto manager = std::move(it->second);
    managers_.erase(it);
    return manager;
}
