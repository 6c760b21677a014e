#pragma once
// How the custom-group and scene loaders hand their records to the window that owns the
// trees. A per-record operation answers true when the record is handled (it leaves the
// queue), false to have it offered again later. Calls come from the loader's thread with no
// lock of the loader held. Every default accepts and does nothing.
#include "Common/Domain/ResourceRecords.h"
#include "DeviceTree/Loaders/KvObjects.h"

class IDeviceCustomGroup {
public:
    virtual ~IDeviceCustomGroup() = default;

    virtual bool OnCustomGroupAdded(KvDOMAIN::CustomGroup&) { return true; }
    virtual bool OnCustomGroupChanged(KvDOMAIN::CustomGroup&) { return true; }
    virtual bool OnGroupCameraAdded(KvDOMAIN::Group_Camera&) { return true; }
    virtual bool OnGroupCameraChanged(KvDOMAIN::Group_Camera&) { return true; }
    virtual bool OnSceneAdded(KvDOMAIN::Scene&) { return true; }
    virtual bool OnSceneChanged(KvDOMAIN::Scene&) { return true; }
    virtual bool OnSceneCameraAdded(KvDOMAIN::Scene_Camera&) { return true; }
    virtual bool OnSceneCameraChanged(KvDOMAIN::Scene_Camera&) { return true; }
    // The roots of a full load; the objects are gone once these return.
    virtual bool OnCustomGroupsLoaded(KvObjectList&) { return true; }
    virtual bool OnScenesLoaded(KvObjectList&) { return true; }
};
