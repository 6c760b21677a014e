#pragma once
// CSceneRsrcTreeGuarder: fills a device panel's scene tree, as the custom-group loader does
// for custom groups. Every scene is a root; every queued record gets one offer per request.
#include "DeviceTree/Loaders/MemberTreeGuarder.h"

class CSceneRsrcTreeGuarder : public CMemberTreeGuarder<KvDOMAIN::Scene, KvDOMAIN::Scene_Camera> {
public:
    CSceneRsrcTreeGuarder();
    ~CSceneRsrcTreeGuarder() override;

    void QueueSceneAdd(KvDOMAIN::Scene& scene) { QueueOwnerAdd(scene); }
    void QueueSceneChange(KvDOMAIN::Scene& scene) { QueueOwnerChange(scene); }
    void QueueSceneCameraAdd(KvDOMAIN::Scene_Camera& member) { QueueMemberAdd(member); }
    void QueueSceneCameraChange(KvDOMAIN::Scene_Camera& member) { QueueMemberChange(member); }

private:
    void FullLoad() override;
};
