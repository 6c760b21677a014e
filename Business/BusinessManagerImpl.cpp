/*
 * Receives the answers and events of the platform connection and turns them into cache updates and
 * callbacks. An answer typically passes a result check, replaces the matching cache and is then
 * reported, so a handler that reads the cache finds the new data. Resource results are reported on
 * success and failure alike, wall results only on failure. Record rows skip the caches and go to
 * the query objects in remote_.
 */
#include "Business/BusinessManagerImpl.h"

#include "Business/Data/IRemoteDataManager.h"
#include "Platform/Win/DebugOutput.h"

// status_ is built from data_, so data_ must be declared before it in the class. remote_ receives
// *this during construction and must not deliver answers yet.
BusinessManagerImpl::BusinessManagerImpl(INetInterfaceFactory& factory,
                                         RemoteSvrManager::Clock clock)
    : status_(*data_.GetRemoteDataManagerHandle()), remote_(*this, factory, std::move(clock)) {}

// Shuts the connection down in the body, while all members still exist, because late answers would
// use the caches and callbacks.
BusinessManagerImpl::~BusinessManagerImpl() { remote_.DestroyServer(); }

IRemoteDataManager& BusinessManagerImpl::Cache() { return *data_.GetRemoteDataManagerHandle(); }

ISystemDataManager& BusinessManagerImpl::System() { return *data_.GetSystemDataManagerHandle(); }

// Passes the pointer on as it is, so callers must allow for null; Cache and System dereference
// theirs and need a valid one.
ILocalLogDataManager* BusinessManagerImpl::LocalLog() {
    return data_.GetLocalLogDataManagerHandle();
}

// Sharing the lock with ReportResource means that once this returns, no other thread is still
// inside the old callback.
void BusinessManagerImpl::SetSrcReceiveResCallback(SrcReceiveResCallback callback, void* user) {
    std::lock_guard<std::recursive_mutex> guard(resourceLock_);
    resourceCallback_ = callback;
    resourceUser_ = user;
}

void BusinessManagerImpl::ReportResource(int kind, int result) {
    std::lock_guard<std::recursive_mutex> guard(resourceLock_);
    // Runs under the lock; because the mutex is recursive, the handler may set a new callback from
    // here.
    if (resourceCallback_) resourceCallback_(kind, result, resourceUser_);
}

void BusinessManagerImpl::ReportWall(int kind, int result, std::string& text) {
    // Success is silent: a result of 0 shows only in the updated cache.
    if (result == 0) return;
    auto entry = WallResource.Get();
    if (entry.first) entry.first(kind, result, text, entry.second);
}

void BusinessManagerImpl::OnCameras(int result, std::vector<KvDOMAIN::Camera>& cameras) {
    if (Usable(result)) Cache().SetCameraRsrc(cameras);
    OutputDebugStringA("------ProcCameraCallback------");
    ReportResource(kKindCameras, result);
}

void BusinessManagerImpl::OnDepartments(int result,
                                        std::vector<KvDOMAIN::Department>& departments) {
    if (Usable(result)) Cache().SetDepartmentRsrc(departments);
    ReportResource(kKindDepartments, result);
}

void BusinessManagerImpl::OnAssets(int result, std::vector<KvDOMAIN::AssetInfo>& assets) {
    if (Usable(result)) Cache().SetCameraAssetRsrc(assets);
    ReportResource(kKindAssets, result);
}

void BusinessManagerImpl::OnCustomGroups(int result, std::vector<KvDOMAIN::CustomGroup>& groups,
                                         std::vector<KvDOMAIN::Group_Camera>& members) {
    // Groups and members are stored in one call so that they stay consistent with each other.
    if (Usable(result)) Cache().SetCustomGroupRsrc(groups, members);
    ReportResource(kKindCustomGroups, result);
}

void BusinessManagerImpl::OnScenes(int result, std::vector<KvDOMAIN::Scene>& scenes,
                                   std::vector<KvDOMAIN::Scene_Camera>& members) {
    if (Usable(result)) Cache().SetSceneRsrc(scenes, members);
    ReportResource(kKindScenes, result);
}

void BusinessManagerImpl::OnRecordFiles(const char* cameraId, int request, int value, int total,
                                        std::vector<KvDOMAIN::RecordInfo>& rows) {
    remote_.RecordFiles().OnAnswer(cameraId, request, value, total, rows);
}

void BusinessManagerImpl::OnRecordMarks(const char* cameraId, int request, int value, int total,
                                        std::vector<KvDOMAIN::RecordMark>& rows) {
    remote_.RecordMarks().OnAnswer(cameraId, request, value, total, rows);
}

void BusinessManagerImpl::OnPrivileges(int request, int result,
                                       std::vector<KvDOMAIN::Purview>& purviews) {
    int queryType = 0;
    // An answer whose request number is unknown is dropped, since nothing else tells which cache
    // it belongs to. An unusable result also ends here without a report.
    if (!remote_.PrivilegeQueryType(request, queryType)) return;
    if (!Usable(result)) return;
    if (queryType == 3) {
        Cache().SetClientPrivilegeRsrc(purviews);
        ReportResource(kKindClientPrivileges, result);
    } else if (queryType == 5) {
        Cache().SetPrivilegeRsrc(purviews);
        ReportResource(kKindResourcePrivileges, result);
    }
}

void BusinessManagerImpl::OnUserIDInfo(int result, KvDOMAIN::UserIDInfo& info) {
    // Stricter than the list handlers: only 0 replaces the stored identity, but each result is
    // reported.
    if (result == 0) remote_.SetUserIDInfo(info);
    ReportResource(kKindUserId, result);
}

void BusinessManagerImpl::OnMonitorWalls(int result, std::vector<KvDOMAIN::MonitorWall>& walls,
                                         std::string& text) {
    if (UsableWall(result)) Cache().SetMonitorWallRsrc(walls);
    ReportWall(kKindMonitorWalls, result, text);
}

void BusinessManagerImpl::OnDecOutChanns(int result, std::vector<KvDOMAIN::DecOutChann>& channels,
                                         std::string& text) {
    if (UsableWall(result)) Cache().SetDecOutChannRsrc(channels);
    ReportWall(kKindDecOutChanns, result, text);
}

void BusinessManagerImpl::OnDecStrategies(int result,
                                          std::vector<KvDOMAIN::DecStrategy>& strategies,
                                          std::string& text) {
    if (UsableWall(result)) Cache().SetDecStrategyRsrc(strategies);
    ReportWall(kKindDecStrategies, result, text);
}

long BusinessManagerImpl::OnDeviceOnOff(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) {
    return status_.OnDeviceOnOffStatus(devices);
}

void BusinessManagerImpl::OnException(long handle, long code) {
    int kind = remote_.ExceptionKind(handle);
    auto entry = remote_.Exception.Get();
    // Needs a non-null user as well as a function, unlike the other callbacks here.
    if (entry.first && entry.second) entry.first(kind, static_cast<int>(code), entry.second);
}

long BusinessManagerImpl::OnServiceStatus(KvDOMAIN::ServiceImplStatusInfo& info) {
    if (info.ServiceType != kServiceDecodeOnWall) return 0;
    // Stored before the callback so that a handler sees the new state. Status 1 gives true, 0 or 2
    // false, while the callback gets the raw number.
    decOnWallUp_.store(info.ServiceStatus == 1);
    auto entry = DecOnWallStatus.Get();
    if (entry.first) entry.first(info.ServiceStatus, entry.second);
    return 0;
}
