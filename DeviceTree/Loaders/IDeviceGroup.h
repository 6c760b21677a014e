#pragma once
// How the department and camera loaders, the chooser's loader and the offline-hiding thread
// hand their work to the window that owns a tree. Every operation runs on the caller's worker
// thread with no lock of the caller held; the records belong to the caller, so the receiver
// copies what it keeps and hands window work to the GUI thread without waiting for it.
// Every default accepts and does nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/Domain/ResourceRecords.h"
#include "DeviceTree/Loaders/KvObjects.h"

using DepartmentMap = std::map<std::string, KvDOMAIN::Department>;
using CameraMap = std::map<std::string, KvDOMAIN::Camera>;
using IdList = std::vector<std::string>;
using GroupCameraIds = std::map<std::string, IdList>;

class IDeviceGroup {
public:
    virtual ~IDeviceGroup() = default;

    virtual bool OnDepartmentsAdded(DepartmentMap&) { return true; }
    // False while the department's parent item is not there yet.
    virtual bool OnDepartmentAdded(KvDOMAIN::Department&) { return true; }
    virtual bool OnDepartmentsChanged(std::vector<KvDOMAIN::Department>&) { return true; }
    virtual bool OnDepartmentChanged(KvDOMAIN::Department&) { return true; }
    virtual bool ReservedDepartmentOp(intptr_t) { return true; }
    virtual bool OnCamerasAdded(CameraMap&) { return true; }
    virtual bool OnCameraAdded(KvDOMAIN::Camera&) { return true; }
    virtual bool OnCamerasChanged(std::vector<KvDOMAIN::Camera>&) { return true; }
    virtual bool OnCameraChanged(KvDOMAIN::Camera&) { return true; }
    virtual bool ReservedCameraOp(intptr_t) { return true; }
    // The receiver appends what it took out; the record is the hiding thread's.
    virtual bool HideOfflineCameras(IdList& /*groupIds*/, IdList& /*cameraIds*/) { return true; }
    virtual bool ShowHiddenCameras(IdList& /*groupIds*/, IdList& /*cameraIds*/) { return true; }
    virtual bool HideOfflineGroupCameras(GroupCameraIds&) { return true; }
    virtual bool ShowHiddenGroupCameras(GroupCameraIds&) { return true; }
    // The roots of a full load; the objects are gone once this returns.
    virtual bool OnTreeLoaded(KvObjectList&) { return true; }
};
