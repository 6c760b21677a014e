#pragma once
// The public face of the business library: what window code registers to hear about the
// platform's resources and devices. Kept lean: every plug-in and the device tree include it.
#include <vector>

#include "Common/Technic/KvMutex.h"

// Data types of UpdateDataType and the operations raised for them.
namespace UpdateData {
constexpr int kSettings = 7;
constexpr int kCameras = 9;  // no event carries it
constexpr int kDepartments = 10;
constexpr int kScenes = 11;
constexpr int kSceneCameras = 12;
constexpr int kCustomGroups = 13;
constexpr int kGroupCameras = 14;
constexpr int kRecordPolicies = 16;
constexpr int kMonitorWalls = 18;
constexpr int kDecOutChanns = 19;
constexpr int kDecStrategies = 20;

constexpr int kSettingsSaved = 20;
constexpr int kDepartmentAdded = 29;
constexpr int kDepartmentChanged = 30;
constexpr int kSceneAdded = 31;
constexpr int kSceneChanged = 32;
constexpr int kSceneCameraAdded = 33;
constexpr int kSceneCameraChanged = 34;
constexpr int kCustomGroupAdded = 35;
constexpr int kCustomGroupChanged = 36;
constexpr int kGroupCameraAdded = 37;
constexpr int kGroupCameraChanged = 38;
constexpr int kRecordPolicyAdded = 41;
constexpr int kRecordPolicyChanged = 42;
constexpr int kMonitorWallAdded = 45;
constexpr int kMonitorWallChanged = 46;
constexpr int kDecOutChannAdded = 47;
constexpr int kDecOutChannChanged = 48;
constexpr int kDecStrategyAdded = 49;
constexpr int kDecStrategyChanged = 50;
}  // namespace UpdateData

// Results of the privilege checks.
constexpr long kPrivilegeGranted = 0;
constexpr long kPrivilegeNoRecord = -1200;
constexpr long kPrivilegeDenied = -1201;

// One device online-state change; its layout is read across module boundaries.
struct EncoderOnlineRecord {
    char id[21] = {};  // device or camera id
    int status = 0;    // 1 online, 0 offline
};

// Told of every device online-state change, on the business library's status worker thread,
// after the camera cache took the new state. Copy what is needed and post to the window.
class IEncoderOnlineListener {
public:
    virtual ~IEncoderOnlineListener() = default;
    // The result is not used.
    virtual int OnEncoderOnline(const char* deviceId, int status) = 0;

    long Key = 0;  // registration key, set by the owner (its own address) before registering
};

// One data-update event. Items and Extra point into the raiser's data and are valid only
// during the notice; a listener that keeps anything copies it.
class UpdateDataType {
public:
    virtual ~UpdateDataType() = default;

    int DataType = 0;   // UpdateData::k<type>
    int Operation = 0;  // UpdateData::k<type>Added / Changed, kSettingsSaved
    std::vector<void*> Items;
    void* Extra = nullptr;  // the owner id text of member events, else null
};

// Told of cache changes of the data types it added, on the raising cache's worker thread (the
// settings event on the thread that saved them). Copy what is needed and post to the window.
class IDataUpdateListener {
public:
    IDataUpdateListener() = default;
    virtual ~IDataUpdateListener() = default;
    IDataUpdateListener(const IDataUpdateListener&) = delete;
    IDataUpdateListener& operator=(const IDataUpdateListener&) = delete;

    // 0 keeps the listener registered; anything else drops it (the object is not deleted).
    virtual long OnDataUpdate(UpdateDataType* event) = 0;

    // No duplicate check: a type added twice is still delivered once per event.
    void AddUpdateType(int type) {
        KvMutexGuard guard(Lock);
        UpdateTypes.push_back(type);
    }
    bool WantsUpdateType(int type) {
        KvMutexGuard guard(Lock);
        for (int wanted : UpdateTypes)
            if (wanted == type) return true;
        return false;
    }

    long Key = 0;                  // registration key, set by the owner before registering
    std::vector<int> UpdateTypes;  // guarded by Lock
    std::vector<int> SecondTypes;  // the owner's own; the business library never reads it
    KvMutex Lock;
};
