/*
 * Routes each call to the cache that holds its kind of record and adds almost no logic of its own.
 * Answers go in through the Set calls, and camera answers, for one, are merged later by the
 * cache's worker, so a Get straight after a Set may still see the older state until WaitForMerges
 * returns. No lock is held here: a call that touches two caches, or one cache twice, is not a
 * single atomic step.
 */
#include "Business/Data/RemoteDataManager.h"

#include "Business/Data/PrivilegeRsrcMgr.h"
#include "Business/Data/RemoteCameraAssetInfoMgr.h"
#include "Business/Data/RemoteCameraRsrcMgr.h"
#include "Business/Data/RemoteCustomGroupRsrcMgr.h"
#include "Business/Data/RemoteDecOutChannRsrcMgr.h"
#include "Business/Data/RemoteDecStrategyRsrcMgr.h"
#include "Business/Data/RemoteDepartmentRsrcMgr.h"
#include "Business/Data/RemoteMonitorWallRsrcMgr.h"
#include "Business/Data/RemoteRecordPolicyRsrcMgr.h"
#include "Business/Data/RemoteSceneRsrcsMgr.h"

using namespace KvDOMAIN;

// Built here and not in the header because make_unique needs the complete cache types, which only
// the includes above supply. The list follows the order in which the members are declared, which
// is the order the language uses in any case.
RemoteDataManager::RemoteDataManager()
    : cameras_(std::make_unique<RemoteCameraRsrcMgr>()),
      departments_(std::make_unique<RemoteDepartmentRsrcMgr>()),
      scenes_(std::make_unique<RemoteSceneRsrcsMgr>()),
      groups_(std::make_unique<RemoteCustomGroupRsrcMgr>()),
      policies_(std::make_unique<RemoteRecordPolicyRsrcMgr>()),
      privileges_(std::make_unique<PrivilegeRsrcMgr>()),
      walls_(std::make_unique<RemoteMonitorWallRsrcMgr>()),
      channels_(std::make_unique<RemoteDecOutChannRsrcMgr>()),
      strategies_(std::make_unique<RemoteDecStrategyRsrcMgr>()),
      assets_(std::make_unique<RemoteCameraAssetInfoMgr>()) {}

// In the order of creation; each cache stops its worker first.
RemoteDataManager::~RemoteDataManager() {
    // Left to the compiler, the members would be destroyed in reverse order of declaration, assets
    // first and cameras last. Resetting them by hand fixes the opposite order.
    cameras_.reset();
    departments_.reset();
    scenes_.reset();
    groups_.reset();
    policies_.reset();
    privileges_.reset();
    walls_.reset();
    channels_.reset();
    strategies_.reset();
    assets_.reset();
}

// Hands the same pointer to seven of the ten caches and neither keeps nor deletes it. Cameras are
// left out along with privileges and assets: RemoteCameraRsrcMgr and PrivilegeRsrcMgr have no
// producer to set.
void RemoteDataManager::SetProducer(IDataUpdateProducer* producer) {
    departments_->SetProducer(producer);
    scenes_->SetProducer(producer);
    groups_->SetProducer(producer);
    policies_->SetProducer(producer);
    walls_->SetProducer(producer);
    channels_->SetProducer(producer);
    strategies_->SetProducer(producer);
}

// Touches scenes and groups alone; the other eight caches keep their records. The two are cleared
// one after the other, so a reader may find scenes empty while groups are still filled.
void RemoteDataManager::ClearSceneAndGroupRsrc() {
    scenes_->Clear();
    groups_->Clear();
}

// The result is 0 even for a null or unknown id, so it does not tell whether a camera was changed.
long RemoteDataManager::SetCameraOnlineStatus(const char* cameraId, int state) {
    return cameras_->SetCameraOnlineStatus(cameraId, state);
}
// The caller's vector is emptied first, so ids from an earlier call do not pile up.
void RemoteDataManager::GetOnlineCameraIds(std::vector<std::string>& ids) {
    cameras_->GetOnlineCameraIds(ids);
}
// Returns once a copy of the answer is queued, before the cameras can be relied on to be in the
// cache.
void RemoteDataManager::SetCameraRsrc(const std::vector<Camera>& cameras) {
    cameras_->SetCameraRsrc(cameras);
}
// The result is true whatever the answer holds, an empty one included; it says nothing about the
// merge.
bool RemoteDataManager::SetCameraAssetRsrc(const std::vector<AssetInfo>& assets) {
    assets_->SetRsrc(assets);
    return true;
}
bool RemoteDataManager::GetCameraAsset(const char* cameraId, AssetInfo& asset) {
    return !assets_->Get(cameraId, asset);
}
// Start with an empty map to get the cached values: an entry the map already has is not refreshed.
void RemoteDataManager::GetCamerRsrc(std::map<std::string, Camera>& cameras) {
    cameras_->GetCamerRsrc(cameras);
}
bool RemoteDataManager::GetCamera(const char* cameraId, Camera& camera) {
    return cameras_->GetCamera(cameraId, camera);
}
// The state lives in the camera record itself, so a later answer whose record differs from the
// cached one replaces this value too.
void RemoteDataManager::SetCameraEmergencyStatus(const char* cameraId, int state) {
    cameras_->SetCameraEmergencyStatus(cameraId, state);
}
void RemoteDataManager::ResetAllCameraEmergencyStatus() {
    cameras_->ResetAllCameraEmergencyStatus();
}
void RemoteDataManager::ResetCameraEmergencyStatus(const char* cameraId) {
    cameras_->ResetCameraEmergencyStatus(cameraId);
}

void RemoteDataManager::SetDepartmentRsrc(const std::vector<Department>& departments) {
    departments_->SetRsrc(departments);
}
void RemoteDataManager::GetDepartmentRsrc(std::map<std::string, Department>& departments) {
    departments_->GetAll(departments);
}
bool RemoteDataManager::GetDepartment(const char* id, Department& department) {
    return departments_->Get(id, department);
}

// Both lists go in as one call, which lets the cache handle the scenes and their cameras as parts
// of the same answer.
void RemoteDataManager::SetSceneRsrc(const std::vector<Scene>& scenes,
                                     const std::vector<Scene_Camera>& members) {
    scenes_->SetRsrc(scenes, members);
}
// Scenes and members are fetched by two calls with no lock held across them, so a caller should
// allow for a member whose scene is not in the other list.
void RemoteDataManager::GetSceneRsrc(std::vector<Scene>& scenes,
                                     std::vector<Scene_Camera>& members) {
    scenes_->GetOwners(scenes);
    scenes_->GetMembers(members);
}
bool RemoteDataManager::GetScene(const char* sceneId, Scene& scene) {
    return scenes_->GetOwner(sceneId, scene);
}
bool RemoteDataManager::GetScene_Camera(const char* sceneId, const char* cameraId,
                                        Scene_Camera& member) {
    return scenes_->GetMember(sceneId, cameraId, member);
}
// The operation code and the result pass through unchanged; their meaning is settled by the owner
// and member cache that scenes and groups both use.
long RemoteDataManager::UploadScene(int operation, const std::vector<Scene>& scenes) {
    return scenes_->UploadOwners(operation, scenes);
}
long RemoteDataManager::UploadSceneCamera(int operation, const std::vector<Scene_Camera>& members) {
    return scenes_->UploadMembers(operation, members);
}

// Templates bypass the merging of groups and take effect before the call returns.
void RemoteDataManager::SetCustomGroupTempRsrc(const std::vector<GroupTemplet>& templets) {
    groups_->SetTemplets(templets);
}
void RemoteDataManager::GetCustomGroupTempRsrcs(std::vector<GroupTemplet>& templets) {
    groups_->GetTemplets(templets);
}
void RemoteDataManager::SetCustomGroupRsrc(const std::vector<CustomGroup>& groups,
                                           const std::vector<Group_Camera>& members) {
    groups_->SetRsrc(groups, members);
}
// As with scenes, these are two separate reads, here with the members taken before the groups.
void RemoteDataManager::GetCustomGroupRsrc(std::vector<CustomGroup>& groups,
                                           std::vector<Group_Camera>& members) {
    groups_->GetMembers(members);
    groups_->GetOwners(groups);
}
bool RemoteDataManager::GetGroup_Camera(const char* groupId, const char* cameraId,
                                        Group_Camera& member) {
    return groups_->GetMember(groupId, cameraId, member);
}
bool RemoteDataManager::GetCustomGroup(const char* groupId, CustomGroup& group) {
    return groups_->GetOwner(groupId, group);
}
long RemoteDataManager::UploadCustomGroup(int operation, const std::vector<CustomGroup>& groups) {
    return groups_->UploadOwners(operation, groups);
}
long RemoteDataManager::UploadCustomGroupCamera(int operation,
                                                const std::vector<Group_Camera>& members) {
    return groups_->UploadMembers(operation, members);
}

void RemoteDataManager::SetRecordPolicyRsrc(const std::vector<RecordPolicy>& policies) {
    policies_->SetRsrc(policies);
}
void RemoteDataManager::GetRecordPolicyRsrc(std::vector<RecordPolicy>& policies) {
    policies_->GetAll(policies);
}
bool RemoteDataManager::GetRecordPolicy(const char* id, RecordPolicy& policy) {
    return policies_->Get(id, policy);
}
bool RemoteDataManager::UpdateRecordPolicy(const RecordPolicy& policy) {
    return policies_->UpdateRecordPolicy(policy);
}
// The policy is taken by value and then moved on, so the cache gets a copy it may alter without
// touching the caller's record.
bool RemoteDataManager::SetRecordPolicyForIds(const std::vector<std::string>& ids,
                                              RecordPolicy policy) {
    return policies_->SetRecordPolicyForIds(ids, std::move(policy));
}

bool RemoteDataManager::SetPrivilegeRsrc(const std::vector<Purview>& purviews) {
    return privileges_->SetPrivilegeRsrc(purviews);
}
// Item numbers do not pick the same byte as in JudegeClientPrivilege: item 3 reads byte 3 of a
// camera's code but byte 2 of the client's. A camera without a privilege gives -1200, which
// callers can tell apart from a plain denial, -1201.
long RemoteDataManager::JudgePrivilege(const char* resourceId, int item) {
    return privileges_->JudgePrivilege(resourceId, item);
}
// Unlike the camera privileges, which are merged by resource id, this answer replaces the earlier
// list, so a privilege it leaves out is lost.
bool RemoteDataManager::SetClientPrivilegeRsrc(const std::vector<Purview>& purviews) {
    return privileges_->SetClientPrivilegeRsrc(purviews);
}
long RemoteDataManager::JudegeClientPrivilege(int item) {
    return privileges_->JudegeClientPrivilege(item);
}

void RemoteDataManager::SetMonitorWallRsrc(const std::vector<MonitorWall>& walls) {
    walls_->SetRsrc(walls);
}
bool RemoteDataManager::GetMonitorWall(const char* id, MonitorWall& wall) {
    return walls_->Get(id, wall);
}
void RemoteDataManager::GetMonitorWall(std::vector<MonitorWall>& walls) { walls_->GetAll(walls); }
void RemoteDataManager::SetDecOutChannRsrc(const std::vector<DecOutChann>& channels) {
    channels_->SetRsrc(channels);
}
bool RemoteDataManager::GetDecOutChann(const char* id, DecOutChann& channel) {
    return channels_->Get(id, channel);
}
void RemoteDataManager::GetDecOutChann(std::vector<DecOutChann>& channels) {
    channels_->GetAll(channels);
}
void RemoteDataManager::SetDecStrategyRsrc(const std::vector<DecStrategy>& strategies) {
    strategies_->SetRsrc(strategies);
}
bool RemoteDataManager::GetDecStrategy(const char* id, DecStrategy& strategy) {
    return strategies_->Get(id, strategy);
}
void RemoteDataManager::GetDecStrategy(std::vector<DecStrategy>& strategies) {
    strategies_->GetAll(strategies);
}

// The result is true for any strategy, since the cache returns it without a check.
bool RemoteDataManager::UploadDecStrategy(const DecStrategy& strategy) {
    return strategies_->UploadDecStrategy(strategy);
}
// Takes the same path as UploadDecStrategy and drops the result, so adding and uploading have the
// same effect on the cache.
void RemoteDataManager::AddDecStrategy(const DecStrategy& strategy) {
    strategies_->UploadDecStrategy(strategy);
}
void RemoteDataManager::AddSpecDecOutTour(const SpecDecOutTour& request) {
    strategies_->AddSpecDecOutTour(request);
}
void RemoteDataManager::AddSpecDecDisTourList(const SpecDecDisTourList& request) {
    strategies_->AddSpecDecDisTourList(request);
}
// c_str() is not null, so the cache's null check cannot refuse this call, and the dropped result
// would be true.
void RemoteDataManager::DelDecStrategy(const std::string& strategyId) {
    strategies_->DeleteDecStrategy(strategyId.c_str());
}
void RemoteDataManager::DelDecOutTour(const SpecDecOutTourID& request) {
    strategies_->DelDecOutTour(request);
}
void RemoteDataManager::DelDecDisTourList(const SpecDecDisTourIDList& request) {
    strategies_->DelDecDisTourList(request);
}
// False means a null id only; an id that matches no strategy still gives true.
bool RemoteDataManager::DeleteDecStrategy(const char* strategyId) {
    return strategies_->DeleteDecStrategy(strategyId);
}
void RemoteDataManager::ReplaceDecDisTourList(const SpecDecDisTourList& request, bool all,
                                              const std::string& disTourId) {
    strategies_->ReplaceDecDisTourList(request, all, disTourId);
}

// Waits for the caches one by one, all ten of them. An answer that another thread posts to
// cameras_ while a later cache is being waited for may still be pending on return, so the result
// is firm only once the callers have stopped posting.
void RemoteDataManager::WaitForMerges() {
    cameras_->WaitForMerges();
    departments_->WaitForMerges();
    scenes_->WaitForMerges();
    groups_->WaitForMerges();
    policies_->WaitForMerges();
    privileges_->WaitForMerges();
    walls_->WaitForMerges();
    channels_->WaitForMerges();
    strategies_->WaitForMerges();
    assets_->WaitForMerges();
}
