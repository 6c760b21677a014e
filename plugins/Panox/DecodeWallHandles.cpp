/*
 * A mutex-guarded map owns the plug-in objects, and a counter that only rises names them, so a
 * taken handle is not given out again.
 */
#include "plugins/Panox/DecodeWallHandles.h"

DecodeWallHandles& DecodeWallHandles::Instance() {
    static DecodeWallHandles handles;
    return handles;
}

int DecodeWallHandles::Add(std::unique_ptr<CDecodeWall> wall) {
    std::lock_guard<std::mutex> hold(lock_);
    walls_[++last_] = std::move(wall);
    return last_;
}

CDecodeWall* DecodeWallHandles::Find(int handle) const {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = walls_.find(handle);
    return it == walls_.end() ? nullptr : it->second.get();
}

// Ownership moves to the caller, so the wall is destroyed after the lock is released.
std::unique_ptr<CDecodeWall> DecodeWallHandles::Take(int handle) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = walls_.find(handle);
    if (it == walls_.end()) return nullptr;
    std::unique_ptr<CDecodeWall> wall = std::move(it->second);
    walls_.erase(it);
    return wall;
}
