/*
 * Looks up opened cameras by id under a reader-writer lock, so that lookups can run side by side
 * while adding and removing exclude everyone else. Records are shared: one taken out of the
 * registry lives on as long as somebody holds it. The item methods go through Find and do nothing
 * for an unknown camera.
 */
#include "plugins/Lumet/Grid/OpenedVideoRegistry.h"

#include <mutex>

OpenedVideoPtr OpenedVideoRegistry::Find(const char* cameraId) const {
    if (cameraId == nullptr) return nullptr;
    std::shared_lock<std::shared_mutex> guard(lock_);
    const auto it = videos_.find(cameraId);
    // The shared pointer is copied under the lock, which keeps the record alive even if it is
    // removed right afterwards.
    return it != videos_.end() ? it->second : nullptr;
}

bool OpenedVideoRegistry::FindOpenedVideo(const char* cameraId, OpenedVideoPtr& out) const {
    OpenedVideoPtr record = Find(cameraId);
    // On failure the caller's pointer keeps its old value.
    if (record == nullptr) return false;
    out = std::move(record);
    return true;
}

void OpenedVideoRegistry::AddOpenedVideo(const char* cameraId, const OpenedVideoPtr& record) {
    if (cameraId == nullptr || record == nullptr) return;
    std::unique_lock<std::shared_mutex> guard(lock_);
    videos_.emplace(cameraId, record);
}

void OpenedVideoRegistry::RemoveOpenedVideo(const char* cameraId) {
    if (cameraId == nullptr) return;
    OpenedVideoPtr gone;  // the record may die here, outside the lock
    std::unique_lock<std::shared_mutex> guard(lock_);
    const auto it = videos_.find(cameraId);
    if (it == videos_.end()) return;
    gone = std::move(it->second);
    videos_.erase(it);
}

// Removes the record and hands it over in one locked step, so two callers cannot both take it; if
// the camera is unknown, out is unchanged.
void OpenedVideoRegistry::TakeOpenedVideo(const char* cameraId, OpenedVideoPtr& out) {
    if (cameraId == nullptr) return;
    std::unique_lock<std::shared_mutex> guard(lock_);
    const auto it = videos_.find(cameraId);
    if (it == videos_.end()) return;
    out = std::move(it->second);
    videos_.erase(it);
}

// The registry's lock is let go before the record's own is taken.
void OpenedVideoRegistry::AddOpenedVideoWnd(const char* cameraId, int item) {
    if (OpenedVideoPtr record = Find(cameraId)) record->AddWnd(item);
}

void OpenedVideoRegistry::RemoveOpenedVideoWnd(const char* cameraId, int item) {
    if (OpenedVideoPtr record = Find(cameraId)) record->RemoveWnd(item);
}

void OpenedVideoRegistry::SetOpenedVideoWnds(const char* cameraId, const std::vector<int>& items) {
    if (OpenedVideoPtr record = Find(cameraId)) {
        record->SetWnds(items);
        // Cleared only after the items are stored, so a thread that sees false here also finds the
        // list filled in.
        record->m_bItemsPending = false;
    }
}
