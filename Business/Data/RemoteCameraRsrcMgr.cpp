/*
 * Keeps a map of cameras by device id that a worker fills from whole answers while callers read
 * copies and set two live states in place. SetCameraRsrc only queues a merge; Merge later adds new
 * ids, overwrites changed ones and removes none. Every access to the map is made under lock_,
 * which Find expects its caller to hold.
 */
#include "Business/Data/RemoteCameraRsrcMgr.h"

#include <utility>

#include "Common/Domain/CopyText.h"

RemoteCameraRsrcMgr::RemoteCameraRsrcMgr() : worker_("RemoteCameraRsrcMgr thread exit!") {}

// A queued merge uses lock_ and cameras_ through this, so the worker is stopped while both still
// exist.
RemoteCameraRsrcMgr::~RemoteCameraRsrcMgr() { worker_.Stop(); }

void RemoteCameraRsrcMgr::SetCameraRsrc(const std::vector<KvDOMAIN::Camera>& cameras) {
    // The task owns its copy of the answer, so the caller's vector may go at once; mutable lets
    // Merge move records out of it.
    worker_.Post([this, records = cameras]() mutable { Merge(records); });
}

void RemoteCameraRsrcMgr::Merge(std::vector<KvDOMAIN::Camera>& answer) {
    std::lock_guard<std::mutex> guard(lock_);
    for (KvDOMAIN::Camera& pending : answer) {
        // A stop leaves the rest of the answer unmerged; records already taken in stay.
        if (worker_.Stopping()) return;
        auto it = cameras_.find(std::string(TextOf(pending.DeviceID)));
        if (it == cameras_.end()) {
            cameras_.emplace_hint(it, std::string(TextOf(pending.DeviceID)), std::move(pending));
        } else if (it->second != pending) {
            it->second = std::move(pending);  // the answer's online and emergency states too
        }
    }
}

KvDOMAIN::Camera* RemoteCameraRsrcMgr::Find(const char* id) {
    // The search below would build a std::string from a null id, which is undefined.
    if (id == nullptr) return nullptr;
    auto it = cameras_.find(id);
    return it == cameras_.end() ? nullptr : &it->second;
}

bool RemoteCameraRsrcMgr::GetCamera(const char* id, KvDOMAIN::Camera& camera) {
    if (id == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock_);
    const KvDOMAIN::Camera* cached = Find(id);
    if (cached == nullptr) return false;
    camera = *cached;
    return true;
}

void RemoteCameraRsrcMgr::GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras) {
    std::lock_guard<std::mutex> guard(lock_);
    // insert keeps existing entries: if the caller holds A with Status 0 and the cache has A with
    // 1 and also B, A stays 0 and B is added.
    if (cameras.empty())
        cameras = cameras_;
    else
        cameras.insert(cameras_.begin(), cameras_.end());
}

long RemoteCameraRsrcMgr::SetCameraOnlineStatus(const char* id, int state) {
    std::lock_guard<std::mutex> guard(lock_);
    if (KvDOMAIN::Camera* cached = Find(id)) cached->Status = state;
    return 0;
}

void RemoteCameraRsrcMgr::GetOnlineCameraIds(std::vector<std::string>& ids) {
    ids.clear();
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& [id, camera] : cameras_)
        if (camera.Status == 1) ids.push_back(id);
}

void RemoteCameraRsrcMgr::SetCameraEmergencyStatus(const char* id, int state) {
    std::lock_guard<std::mutex> guard(lock_);
    if (KvDOMAIN::Camera* cached = Find(id)) cached->EmergencyState = state;
}

void RemoteCameraRsrcMgr::ResetCameraEmergencyStatus(const char* id) {
    SetCameraEmergencyStatus(id, kNoEmergency);
}

void RemoteCameraRsrcMgr::ResetAllCameraEmergencyStatus() {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& entry : cameras_) entry.second.EmergencyState = kNoEmergency;
}

void RemoteCameraRsrcMgr::WaitForMerges() { worker_.WaitIdle(); }
