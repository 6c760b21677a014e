#pragma once
// The resource caches as the facade sees them: answers handed in, reads, the camera states
// and the operator's accepted edits. Lookups by id copy one record and give true, or false
// for a null id or an id no record has; list copies replace the caller's vector, map copies
// add to the caller's map without overwriting what it holds.
#include <map>
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

class IRemoteDataManager {
public:
    virtual ~IRemoteDataManager() = default;

    // Empties the scene and custom-group lists without locks: only before any answer.
    virtual void ClearSceneAndGroupRsrc() = 0;

    // Cameras: online and emergency states, answers and reads.
    virtual long SetCameraOnlineStatus(const char* cameraId, int state) = 0;
    virtual void GetOnlineCameraIds(std::vector<std::string>& ids) = 0;
    virtual void SetCameraRsrc(const std::vector<KvDOMAIN::Camera>& cameras) = 0;
    virtual bool SetCameraAssetRsrc(const std::vector<KvDOMAIN::AssetInfo>& assets) = 0;
    // Inverted: false when found.
    virtual bool GetCameraAsset(const char* cameraId, KvDOMAIN::AssetInfo& asset) = 0;
    virtual void GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras) = 0;
    virtual bool GetCamera(const char* cameraId, KvDOMAIN::Camera& camera) = 0;
    virtual void SetCameraEmergencyStatus(const char* cameraId, int state) = 0;
    virtual void ResetAllCameraEmergencyStatus() = 0;
    virtual void ResetCameraEmergencyStatus(const char* cameraId) = 0;

    virtual void SetDepartmentRsrc(const std::vector<KvDOMAIN::Department>& departments) = 0;
    virtual void GetDepartmentRsrc(std::map<std::string, KvDOMAIN::Department>& departments) = 0;
    virtual bool GetDepartment(const char* id, KvDOMAIN::Department& department) = 0;

    virtual void SetSceneRsrc(const std::vector<KvDOMAIN::Scene>& scenes,
                              const std::vector<KvDOMAIN::Scene_Camera>& members) = 0;
    virtual void GetSceneRsrc(std::vector<KvDOMAIN::Scene>& scenes,
                              std::vector<KvDOMAIN::Scene_Camera>& members) = 0;
    virtual bool GetScene(const char* sceneId, KvDOMAIN::Scene& scene) = 0;
    virtual bool GetScene_Camera(const char* sceneId, const char* cameraId,
                                 KvDOMAIN::Scene_Camera& member) = 0;
    // Edits accepted by the platform: 2 add, 3 remove, 4 clear, 5 rename; result 0.
    virtual long UploadScene(int operation, const std::vector<KvDOMAIN::Scene>& scenes) = 0;
    virtual long UploadSceneCamera(int operation,
                                   const std::vector<KvDOMAIN::Scene_Camera>& members) = 0;

    virtual void SetCustomGroupTempRsrc(const std::vector<KvDOMAIN::GroupTemplet>& templets) = 0;
    virtual void GetCustomGroupTempRsrcs(std::vector<KvDOMAIN::GroupTemplet>& templets) = 0;
    virtual void SetCustomGroupRsrc(const std::vector<KvDOMAIN::CustomGroup>& groups,
                                    const std::vector<KvDOMAIN::Group_Camera>& members) = 0;
    virtual void GetCustomGroupRsrc(std::vector<KvDOMAIN::CustomGroup>& groups,
                                    std::vector<KvDOMAIN::Group_Camera>& members) = 0;
    virtual bool GetGroup_Camera(const char* groupId, const char* cameraId,
                                 KvDOMAIN::Group_Camera& member) = 0;
    virtual bool GetCustomGroup(const char* groupId, KvDOMAIN::CustomGroup& group) = 0;
    virtual long UploadCustomGroup(int operation,
                                   const std::vector<KvDOMAIN::CustomGroup>& groups) = 0;
    virtual long UploadCustomGroupCamera(int operation,
                                         const std::vector<KvDOMAIN::Group_Camera>& members) = 0;

    virtual void SetRecordPolicyRsrc(const std::vector<KvDOMAIN::RecordPolicy>& policies) = 0;
    virtual void GetRecordPolicyRsrc(std::vector<KvDOMAIN::RecordPolicy>& policies) = 0;
    virtual bool GetRecordPolicy(const char* id, KvDOMAIN::RecordPolicy& policy) = 0;
    virtual bool UpdateRecordPolicy(const KvDOMAIN::RecordPolicy& policy) = 0;
    virtual bool SetRecordPolicyForIds(const std::vector<std::string>& ids,
                                       KvDOMAIN::RecordPolicy policy) = 0;

    // Privileges: 0 granted, -1200 no record for the camera, -1201 denied.
    virtual bool SetPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews) = 0;
    virtual long JudgePrivilege(const char* resourceId, int item) = 0;
    virtual bool SetClientPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews) = 0;
    virtual long JudegeClientPrivilege(int item) = 0;

    virtual void SetMonitorWallRsrc(const std::vector<KvDOMAIN::MonitorWall>& walls) = 0;
    virtual bool GetMonitorWall(const char* id, KvDOMAIN::MonitorWall& wall) = 0;
    virtual void GetMonitorWall(std::vector<KvDOMAIN::MonitorWall>& walls) = 0;
    virtual void SetDecOutChannRsrc(const std::vector<KvDOMAIN::DecOutChann>& channels) = 0;
    virtual bool GetDecOutChann(const char* id, KvDOMAIN::DecOutChann& channel) = 0;
    virtual void GetDecOutChann(std::vector<KvDOMAIN::DecOutChann>& channels) = 0;
    virtual void SetDecStrategyRsrc(const std::vector<KvDOMAIN::DecStrategy>& strategies) = 0;
    virtual bool GetDecStrategy(const char* id, KvDOMAIN::DecStrategy& strategy) = 0;
    virtual void GetDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies) = 0;

    // Strategy edits; an edit naming a level that is not cached changes nothing.
    virtual bool UploadDecStrategy(const KvDOMAIN::DecStrategy& strategy) = 0;
    virtual void AddDecStrategy(const KvDOMAIN::DecStrategy& strategy) = 0;
    virtual void AddSpecDecOutTour(const KvDOMAIN::SpecDecOutTour& request) = 0;
    virtual void AddSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& request) = 0;
    virtual void DelDecStrategy(const std::string& strategyId) = 0;
    virtual void DelDecOutTour(const KvDOMAIN::SpecDecOutTourID& request) = 0;
    virtual void DelDecDisTourList(const KvDOMAIN::SpecDecDisTourIDList& request) = 0;
    virtual bool DeleteDecStrategy(const char* strategyId) = 0;
    virtual void ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& request, bool all,
                                       const std::string& disTourId) = 0;

    // Returns once every answer handed in before the call is merged and announced.
    virtual void WaitForMerges() = 0;
};
