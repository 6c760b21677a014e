#pragma once
// The platform's cameras by id, with the two live states that arrive outside the camera
// answers: online (from device on/off notices) and emergency (set by the live-video window).
// Camera answers announce nothing.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Business/Data/OnDemandWorker.h"
#include "Common/Domain/ResourceRecords.h"

class RemoteCameraRsrcMgr {
public:
    static constexpr int kNoEmergency = -1;

    RemoteCameraRsrcMgr();
    ~RemoteCameraRsrcMgr();
    RemoteCameraRsrcMgr(const RemoteCameraRsrcMgr&) = delete;
    RemoteCameraRsrcMgr& operator=(const RemoteCameraRsrcMgr&) = delete;

    void SetCameraRsrc(const std::vector<KvDOMAIN::Camera>& cameras);
    bool GetCamera(const char* id, KvDOMAIN::Camera& camera);
    // Adds every cached camera; ids the caller's map already holds keep its values.
    void GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras);

    // 0 always; an id that is not cached changes nothing.
    long SetCameraOnlineStatus(const char* id, int state);
    // The ids of the cameras whose online state is exactly 1, in id order.
    void GetOnlineCameraIds(std::vector<std::string>& ids);
    void SetCameraEmergencyStatus(const char* id, int state);
    void ResetCameraEmergencyStatus(const char* id);
    void ResetAllCameraEmergencyStatus();

    void WaitForMerges();

private:
    // The whole answer under one lock: readers never see half a camera answer.
    void Merge(std::vector<KvDOMAIN::Camera>& answer);
    KvDOMAIN::Camera* Find(const char* id);  // lock_ held

    std::mutex lock_;
    std::map<std::string, KvDOMAIN::Camera> cameras_;  // guarded by lock_
    OnDemandWorker worker_;
};
