/*
 * Declares the receiving side of the net traffic as a class of pure virtual methods, which hand
 * over answers and notices as typed records. Lists come by non-const reference, so an implementer
 * may swap or move their contents out instead of copying, and a caller must expect them to be
 * changed afterwards. No method has a default body, so adding one here means adding it to each
 * concrete implementer too.
 */
#pragma once
// What the business library itself does with the platform's answers and notices: the caches
// they fill, the identity, the privilege requests, the record searches and the link state.
#include <string>
#include <vector>

#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

class INetEventSink {
public:
    virtual ~INetEventSink() = default;
    virtual void OnCameras(int result, std::vector<KvDOMAIN::Camera>& cameras) = 0;
    virtual void OnDepartments(int result, std::vector<KvDOMAIN::Department>& departments) = 0;
    virtual void OnAssets(int result, std::vector<KvDOMAIN::AssetInfo>& assets) = 0;
    // Groups and their memberships come as two flat lists in one call, so an implementer can
    // replace both together and never pair new groups with old members. Scenes follow the same
    // pattern.
    virtual void OnCustomGroups(int result, std::vector<KvDOMAIN::CustomGroup>& groups,
                                std::vector<KvDOMAIN::Group_Camera>& members) = 0;
    virtual void OnScenes(int result, std::vector<KvDOMAIN::Scene>& scenes,
                          std::vector<KvDOMAIN::Scene_Camera>& members) = 0;
    // Carries no result parameter, unlike the list answers above; the camera id and request number
    // are there to tell one search from another.
    virtual void OnRecordFiles(const char* cameraId, int request, int value, int total,
                               std::vector<KvDOMAIN::RecordInfo>& rows) = 0;
    virtual void OnRecordMarks(const char* cameraId, int request, int value, int total,
                               std::vector<KvDOMAIN::RecordMark>& rows) = 0;
    virtual void OnPrivileges(int request, int result,
                              std::vector<KvDOMAIN::Purview>& purviews) = 0;
    virtual void OnUserIDInfo(int result, KvDOMAIN::UserIDInfo& info) = 0;
    virtual void OnMonitorWalls(int result, std::vector<KvDOMAIN::MonitorWall>& walls,
                                std::string& text) = 0;
    virtual void OnDecOutChanns(int result, std::vector<KvDOMAIN::DecOutChann>& channels,
                                std::string& text) = 0;
    virtual void OnDecStrategies(int result, std::vector<KvDOMAIN::DecStrategy>& strategies,
                                 std::string& text) = 0;
    // Returns a long, so an implementer needs a value on each path.
    virtual long OnDeviceOnOff(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) = 0;
    virtual void OnException(long handle, long code) = 0;
    virtual long OnServiceStatus(KvDOMAIN::ServiceImplStatusInfo& info) = 0;
};
