#pragma once
// The grid's registry of cameras opened through the device panel, an alarm or the view
// restore: at most one record per camera, the first registration kept. A lookup hands out a
// share of the record, so a caller may go on using it after it left the registry. Read on the
// GUI thread, the status task's thread and the business threads.
#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

#include "plugins/Lumet/Grid/OpenedVideoInfo.h"

class OpenedVideoRegistry {
public:
    bool FindOpenedVideo(const char* cameraId, OpenedVideoPtr& out) const;
    // A second record for a registered camera is dropped.
    void AddOpenedVideo(const char* cameraId, const OpenedVideoPtr& record);
    void RemoveOpenedVideo(const char* cameraId);
    // The record, out of the registry; out unchanged when the camera is not registered.
    void TakeOpenedVideo(const char* cameraId, OpenedVideoPtr& out);
    void AddOpenedVideoWnd(const char* cameraId, int item);
    void RemoveOpenedVideoWnd(const char* cameraId, int item);
    // Also marks the record's items as known.
    void SetOpenedVideoWnds(const char* cameraId, const std::vector<int>& items);

private:
    OpenedVideoPtr Find(const char* cameraId) const;

    mutable std::shared_mutex lock_;
    std::map<std::string, OpenedVideoPtr> videos_;  // guarded by lock_
};
