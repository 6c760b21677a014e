#pragma once
// What the facade owns: the data manager with its caches and databases, the device-status
// worker, the comparer database and the link to the platform; and what the platform's answers
// do to them.
#include <atomic>
#include <mutex>

#include "Business/BusinessCallbacks.h"
#include "Business/CallbackSlot.h"
#include "Business/Data/DataManager.h"
#include "Business/Data/DeviceStatusWorker.h"
#include "Business/Database/CVideoComparerManager.h"
#include "Business/INetEventSink.h"
#include "Business/RemoteSvrManager.h"

class IRemoteDataManager;
class ISystemDataManager;
class ILocalLogDataManager;

class BusinessManagerImpl : public INetEventSink {
public:
    // Resource kinds of the resource-received and wall-resource callbacks.
    static constexpr int kKindDepartments = 1;
    static constexpr int kKindCameras = 2;
    static constexpr int kKindScenes = 3;
    static constexpr int kKindCustomGroups = 4;
    static constexpr int kKindResourcePrivileges = 8;
    static constexpr int kKindDecOutChanns = 9;
    static constexpr int kKindDecStrategies = 10;
    static constexpr int kKindAssets = 11;
    static constexpr int kKindUserId = 12;
    static constexpr int kKindMonitorWalls = 13;
    static constexpr int kKindClientPrivileges = 14;
    // Lower-layer failures under which an answer still carries usable data.
    static constexpr int kResultDataLost = -1002;
    static constexpr int kResultPartial = -1203;
    static constexpr int kServiceDecodeOnWall = 7;

    BusinessManagerImpl(INetInterfaceFactory& factory, RemoteSvrManager::Clock clock);
    ~BusinessManagerImpl() override;
    BusinessManagerImpl(const BusinessManagerImpl&) = delete;
    BusinessManagerImpl& operator=(const BusinessManagerImpl&) = delete;

    RemoteSvrManager& Remote() { return remote_; }
    DataManager& Data() { return data_; }
    IRemoteDataManager& Cache();
    ISystemDataManager& System();
    ILocalLogDataManager* LocalLog();
    CVideoComparerManager& Comparer() { return comparer_; }
    DeviceStatusWorker& Status() { return status_; }
    bool DecOnWallServiceUp() const { return decOnWallUp_.load(); }

    // Null clears; the setter waits for a resource callback that runs on another thread.
    void SetSrcReceiveResCallback(SrcReceiveResCallback callback, void* user);
    CallbackSlot<MonitorWallResUsageCallback> WallResource;
    CallbackSlot<DecOnWallServerStatusCallback> DecOnWallStatus;

    void OnCameras(int result, std::vector<KvDOMAIN::Camera>& cameras) override;
    void OnDepartments(int result, std::vector<KvDOMAIN::Department>& departments) override;
    void OnAssets(int result, std::vector<KvDOMAIN::AssetInfo>& assets) override;
    void OnCustomGroups(int result, std::vector<KvDOMAIN::CustomGroup>& groups,
                        std::vector<KvDOMAIN::Group_Camera>& members) override;
    void OnScenes(int result, std::vector<KvDOMAIN::Scene>& scenes,
                  std::vector<KvDOMAIN::Scene_Camera>& members) override;
    void OnRecordFiles(const char* cameraId, int request, int value, int total,
                       std::vector<KvDOMAIN::RecordInfo>& rows) override;
    void OnRecordMarks(const char* cameraId, int request, int value, int total,
                       std::vector<KvDOMAIN::RecordMark>& rows) override;
    void OnPrivileges(int request, int result, std::vector<KvDOMAIN::Purview>& purviews) override;
    void OnUserIDInfo(int result, KvDOMAIN::UserIDInfo& info) override;
    void OnMonitorWalls(int result, std::vector<KvDOMAIN::MonitorWall>& walls,
                        std::string& text) override;
    void OnDecOutChanns(int result, std::vector<KvDOMAIN::DecOutChann>& channels,
                        std::string& text) override;
    void OnDecStrategies(int result, std::vector<KvDOMAIN::DecStrategy>& strategies,
                         std::string& text) override;
    long OnDeviceOnOff(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) override;
    void OnException(long handle, long code) override;
    long OnServiceStatus(KvDOMAIN::ServiceImplStatusInfo& info) override;

private:
    void ReportResource(int kind, int result);
    void ReportWall(int kind, int result, std::string& text);
    static bool Usable(int result) { return result == 0 || result == kResultDataLost; }
    static bool UsableWall(int result) { return Usable(result) || result == kResultPartial; }

    DataManager data_;
    DeviceStatusWorker status_;
    CVideoComparerManager comparer_;
    std::atomic<bool> decOnWallUp_{false};
    // Recursive, so the callback may clear or replace itself; the shell clears it before
    // logout and relies on no call running once the setter returned.
    std::recursive_mutex resourceLock_;
    SrcReceiveResCallback resourceCallback_ = nullptr;  // guarded by resourceLock_
    void* resourceUser_ = nullptr;                      // guarded by resourceLock_
    // Last member: torn down first, so the net interface is gone before the caches are.
    RemoteSvrManager remote_;
};
