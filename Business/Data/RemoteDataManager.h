/*
 * Gives callers one object for what the platform has reported, behind IRemoteDataManager, so that
 * they need none of the cache headers. Set calls take in answers, Get calls fill objects the
 * caller owns, and the upload, add and delete calls change cached records without a new answer.
 * SetProducer is not part of the interface, so whoever wires up the events needs the concrete
 * type.
 */
#pragma once
// Owner of the ten resource caches; every operation forwards to one of them.
#include <memory>

#include "Business/Data/IRemoteDataManager.h"

// Forward declarations are enough for the unique_ptr members below, and keep a change in a cache
// header from rebuilding every user of this one.
class IDataUpdateProducer;
class RemoteCameraRsrcMgr;
class RemoteDepartmentRsrcMgr;
class RemoteSceneRsrcsMgr;
class RemoteCustomGroupRsrcMgr;
class RemoteRecordPolicyRsrcMgr;
class PrivilegeRsrcMgr;
class RemoteMonitorWallRsrcMgr;
class RemoteDecOutChannRsrcMgr;
class RemoteDecStrategyRsrcMgr;
class RemoteCameraAssetInfoMgr;

class RemoteDataManager : public IRemoteDataManager {
public:
    RemoteDataManager();
    // Has to be defined in the .cpp: deleting through unique_ptr needs the complete cache types,
    // which are only declared here.
    ~RemoteDataManager() override;
    // The caches have a single owner, so a copy is ruled out; share the manager by pointer or
    // reference.
    RemoteDataManager(const RemoteDataManager&) = delete;
    RemoteDataManager& operator=(const RemoteDataManager&) = delete;

    // The producer of every cache that announces its changes (assets and privileges do not).
    void SetProducer(IDataUpdateProducer* producer);

    // Empties two caches only; cameras, privileges and the rest are kept.
    void ClearSceneAndGroupRsrc() override;

    // Changes a camera that is already cached; a state that arrives before its camera is not
    // remembered.
    long SetCameraOnlineStatus(const char* cameraId, int state) override;
    void GetOnlineCameraIds(std::vector<std::string>& ids) override;
    void SetCameraRsrc(const std::vector<KvDOMAIN::Camera>& cameras) override;
    bool SetCameraAssetRsrc(const std::vector<KvDOMAIN::AssetInfo>& assets) override;
    bool GetCameraAsset(const char* cameraId, KvDOMAIN::AssetInfo& asset) override;
    // Adds to the given map and does not empty it, unlike GetOnlineCameraIds, which clears its
    // vector first.
    void GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras) override;
    // False for a null or unknown id, and then the caller's camera is left as it was.
    bool GetCamera(const char* cameraId, KvDOMAIN::Camera& camera) override;
    void SetCameraEmergencyStatus(const char* cameraId, int state) override;
    // Sets every cached camera back to RemoteCameraRsrcMgr::kNoEmergency, -1, under one lock, so
    // no reader meets a half-done reset.
    void ResetAllCameraEmergencyStatus() override;
    void ResetCameraEmergencyStatus(const char* cameraId) override;

    void SetDepartmentRsrc(const std::vector<KvDOMAIN::Department>& departments) override;
    void GetDepartmentRsrc(std::map<std::string, KvDOMAIN::Department>& departments) override;
    bool GetDepartment(const char* id, KvDOMAIN::Department& department) override;

    void SetSceneRsrc(const std::vector<KvDOMAIN::Scene>& scenes,
                      const std::vector<KvDOMAIN::Scene_Camera>& members) override;
    void GetSceneRsrc(std::vector<KvDOMAIN::Scene>& scenes,
                      std::vector<KvDOMAIN::Scene_Camera>& members) override;
    bool GetScene(const char* sceneId, KvDOMAIN::Scene& scene) override;
    // A member is named by scene and camera together, because one camera may belong to several
    // scenes.
    bool GetScene_Camera(const char* sceneId, const char* cameraId,
                         KvDOMAIN::Scene_Camera& member) override;
    long UploadScene(int operation, const std::vector<KvDOMAIN::Scene>& scenes) override;
    long UploadSceneCamera(int operation,
                           const std::vector<KvDOMAIN::Scene_Camera>& members) override;

    // Replaces the stored templates at once; there is no merge to wait for.
    void SetCustomGroupTempRsrc(const std::vector<KvDOMAIN::GroupTemplet>& templets) override;
    void GetCustomGroupTempRsrcs(std::vector<KvDOMAIN::GroupTemplet>& templets) override;
    void SetCustomGroupRsrc(const std::vector<KvDOMAIN::CustomGroup>& groups,
                            const std::vector<KvDOMAIN::Group_Camera>& members) override;
    void GetCustomGroupRsrc(std::vector<KvDOMAIN::CustomGroup>& groups,
                            std::vector<KvDOMAIN::Group_Camera>& members) override;
    // Needs both ids for the same reason as GetScene_Camera: the camera id alone does not single
    // out a membership.
    bool GetGroup_Camera(const char* groupId, const char* cameraId,
                         KvDOMAIN::Group_Camera& member) override;
    bool GetCustomGroup(const char* groupId, KvDOMAIN::CustomGroup& group) override;
    long UploadCustomGroup(int operation,
                           const std::vector<KvDOMAIN::CustomGroup>& groups) override;
    long UploadCustomGroupCamera(int operation,
                                 const std::vector<KvDOMAIN::Group_Camera>& members) override;

    void SetRecordPolicyRsrc(const std::vector<KvDOMAIN::RecordPolicy>& policies) override;
    void GetRecordPolicyRsrc(std::vector<KvDOMAIN::RecordPolicy>& policies) override;
    bool GetRecordPolicy(const char* id, KvDOMAIN::RecordPolicy& policy) override;
    bool UpdateRecordPolicy(const KvDOMAIN::RecordPolicy& policy) override;
    // The policy comes by value, so the caller's own record is not altered by the call.
    bool SetRecordPolicyForIds(const std::vector<std::string>& ids,
                               KvDOMAIN::RecordPolicy policy) override;

    bool SetPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews) override;
    // 0 means granted, so do not test the result as a boolean: a granted item would read as false.
    long JudgePrivilege(const char* resourceId, int item) override;
    bool SetClientPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews) override;
    // Gives -1201 until the first client-privilege answer has come in, so a check made too early
    // reads as denied.
    long JudegeClientPrivilege(int item) override;

    void SetMonitorWallRsrc(const std::vector<KvDOMAIN::MonitorWall>& walls) override;
    // This overload looks up one wall by id; the one below takes a vector and delivers the whole
    // list. Channels and strategies follow the same pattern.
    bool GetMonitorWall(const char* id, KvDOMAIN::MonitorWall& wall) override;
    void GetMonitorWall(std::vector<KvDOMAIN::MonitorWall>& walls) override;
    void SetDecOutChannRsrc(const std::vector<KvDOMAIN::DecOutChann>& channels) override;
    bool GetDecOutChann(const char* id, KvDOMAIN::DecOutChann& channel) override;
    void GetDecOutChann(std::vector<KvDOMAIN::DecOutChann>& channels) override;
    void SetDecStrategyRsrc(const std::vector<KvDOMAIN::DecStrategy>& strategies) override;
    bool GetDecStrategy(const char* id, KvDOMAIN::DecStrategy& strategy) override;
    void GetDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies) override;

    bool UploadDecStrategy(const KvDOMAIN::DecStrategy& strategy) override;
    void AddDecStrategy(const KvDOMAIN::DecStrategy& strategy) override;
    // Returns nothing, also when an id on the path to the output is unknown and the request has no
    // effect; the same holds for the other tour requests below.
    void AddSpecDecOutTour(const KvDOMAIN::SpecDecOutTour& request) override;
    void AddSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& request) override;
    void DelDecStrategy(const std::string& strategyId) override;
    void DelDecOutTour(const KvDOMAIN::SpecDecOutTourID& request) override;
    void DelDecDisTourList(const KvDOMAIN::SpecDecDisTourIDList& request) override;
    bool DeleteDecStrategy(const char* strategyId) override;
    // With all set, disTourId is ignored and the request's tours become the whole list; otherwise
    // at most one tour with that id gives way to them.
    void ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& request, bool all,
                               const std::string& disTourId) override;

    // Call this before reading when the latest answers must be visible.
    void WaitForMerges() override;

private:
    // Declared in the order of creation; the destructor resets them in that same order, so a new
    // cache has to be added there, in the constructor and in WaitForMerges.
    std::unique_ptr<RemoteCameraRsrcMgr> cameras_;
    std::unique_ptr<RemoteDepartmentRsrcMgr> departments_;
    std::unique_ptr<RemoteSceneRsrcsMgr> scenes_;
    std::unique_ptr<RemoteCustomGroupRsrcMgr> groups_;
    std::unique_ptr<RemoteRecordPolicyRsrcMgr> policies_;
    std::unique_ptr<PrivilegeRsrcMgr> privileges_;
    std::unique_ptr<RemoteMonitorWallRsrcMgr> walls_;
    std::unique_ptr<RemoteDecOutChannRsrcMgr> channels_;
    std::unique_ptr<RemoteDecStrategyRsrcMgr> strategies_;
    std::unique_ptr<RemoteCameraAssetInfoMgr> assets_;
};
