#pragma once
// CSceneRsrcTreeGuarder: fills a device panel's scene tree, as the custom-group loader does
// for custom groups. Every scene is a root; every queued record gets one offer per request.
#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/IDeviceCustomGroup.h"
#include "DeviceTree/Loaders/LoaderThread.h"
#include "DeviceTree/Loaders/RecordQueue.h"

class CSceneRsrcTreeGuarder : public CLoaderThread {
public:
    CSceneRsrcTreeGuarder();
    ~CSceneRsrcTreeGuarder() override;

    // Set both before the first request.
    IBusiness* business = nullptr;
    IDeviceCustomGroup* receiver = nullptr;

    int StartLoad();
    void QueueSceneAdd(KvDOMAIN::Scene& scene);
    void QueueSceneChange(KvDOMAIN::Scene& scene);
    void QueueSceneCameraAdd(KvDOMAIN::Scene_Camera& member);
    void QueueSceneCameraChange(KvDOMAIN::Scene_Camera& member);

private:
    void Perform(int request) override;
    void FullLoad();

    OrderedQueue<KvDOMAIN::Scene> addedScenes_;
    OrderedQueue<KvDOMAIN::Scene> changedScenes_;
    OrderedQueue<KvDOMAIN::Scene_Camera> addedMembers_;
    OrderedQueue<KvDOMAIN::Scene_Camera> changedMembers_;
};
