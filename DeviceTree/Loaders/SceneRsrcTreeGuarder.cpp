/*
 * Builds the scene tree of a full load and tells the shared base which receiver operations take
 * single scene records. FullLoad creates the scenes first, then attaches members by scene id, and
 * hands the roots over while its local vectors still own the objects.
 */
#include "DeviceTree/Loaders/SceneRsrcTreeGuarder.h"

#include <memory>

// The final false gives a refused scene no further pass in the same request; it waits in its queue
// for the next one.
CSceneRsrcTreeGuarder::CSceneRsrcTreeGuarder()
    : CMemberTreeGuarder("CSceneRsrcTreeGuarder exit!",
                         {&IDeviceCustomGroup::OnSceneAdded, &IDeviceCustomGroup::OnSceneChanged,
                          &IDeviceCustomGroup::OnSceneCameraAdded,
                          &IDeviceCustomGroup::OnSceneCameraChanged, false}) {}

CSceneRsrcTreeGuarder::~CSceneRsrcTreeGuarder() { Stop(); }

void CSceneRsrcTreeGuarder::FullLoad() {
    std::vector<KvDOMAIN::Scene> scenes;
    std::vector<KvDOMAIN::Scene_Camera> members;
    business->GetSceneRsrc(scenes, members);

    // Owned in creation order; a repeated scene id keeps its first object.
    std::vector<std::unique_ptr<CKvSceneObj>> owned;
    std::map<std::string, CKvSceneObj*> sceneObjects;
    std::vector<std::unique_ptr<CKvSceneCameraObj>> memberObjects;
    KvObjectList roots;
    for (const KvDOMAIN::Scene& scene : scenes) {
        auto object = std::make_unique<CKvSceneObj>(scene);
        roots.push_back(object.get());
        // emplace ignores a repeated id, so the second scene still becomes a root but gets no
        // members.
        sceneObjects.emplace(scene.SceneId, object.get());
        owned.push_back(std::move(object));
    }
    for (const KvDOMAIN::Scene_Camera& member : members) {
        const auto found = sceneObjects.find(member.SceneId);
        KvDOMAIN::Camera camera;
        // A member is skipped when its scene was not loaded or its camera cannot be fetched; the
        // camera is needed for the displayed name.
        if (found == sceneObjects.end() || !business->GetCamera(member.CameraId, camera)) continue;
        memberObjects.push_back(
            std::make_unique<CKvSceneCameraObj>(member, camera.Name, found->second));
    }
    if (receiver != nullptr) receiver->OnScenesLoaded(roots);
}
