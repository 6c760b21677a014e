#include "DeviceTree/Loaders/SceneRsrcTreeGuarder.h"

#include <memory>


CSceneRsrcTreeGuarder::CSceneRsrcTreeGuarder() : CLoaderThread("CSceneRsrcTreeGuarder exit!", true) {}

CSceneRsrcTreeGuarder::~CSceneRsrcTreeGuarder() { Stop(); }

int CSceneRsrcTreeGuarder::StartLoad() {
    Request(LoaderRequest::kFullLoad);
    return 0;
}

void CSceneRsrcTreeGuarder::QueueSceneAdd(KvDOMAIN::Scene& scene) {
    addedScenes_.Add(scene);
    Request(LoaderRequest::kFirstAdded);
}

void CSceneRsrcTreeGuarder::QueueSceneChange(KvDOMAIN::Scene& scene) {
    changedScenes_.Add(scene);
    Request(LoaderRequest::kFirstChanged);
}

void CSceneRsrcTreeGuarder::QueueSceneCameraAdd(KvDOMAIN::Scene_Camera& member) {
    addedMembers_.Add(member);
    Request(LoaderRequest::kSecondAdded);
}

void CSceneRsrcTreeGuarder::QueueSceneCameraChange(KvDOMAIN::Scene_Camera& member) {
    changedMembers_.Add(member);
    Request(LoaderRequest::kSecondChanged);
}

void CSceneRsrcTreeGuarder::Perform(int request) {
    if (request == LoaderRequest::kFullLoad) {
        FullLoad();
        return;
    }
    if (receiver == nullptr) return;
    IDeviceCustomGroup& to = *receiver;
    switch (request) {
        case LoaderRequest::kFirstAdded:
            OfferQueue(addedScenes_, [&to](KvDOMAIN::Scene& s) { return to.OnSceneAdded(s); }, false);
            break;
        case LoaderRequest::kFirstChanged:
            OfferQueue(changedScenes_, [&to](KvDOMAIN::Scene& s) { return to.OnSceneChanged(s); },
                       false);
            break;
        case LoaderRequest::kSecondAdded:
            OfferQueue(addedMembers_,
                       [&to](KvDOMAIN::Scene_Camera& m) { return to.OnSceneCameraAdded(m); }, false);
            break;
        case LoaderRequest::kSecondChanged:
            OfferQueue(changedMembers_,
                       [&to](KvDOMAIN::Scene_Camera& m) { return to.OnSceneCameraChanged(m); },
                       false);
            break;
        default:
            break;
    }
}

void CSceneRsrcTreeGuarder::FullLoad() {
    if (business == nullptr) return;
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
        sceneObjects.emplace(scene.SceneId, object.get());
        owned.push_back(std::move(object));
    }
    for (const KvDOMAIN::Scene_Camera& member : members) {
        const auto found = sceneObjects.find(member.SceneId);
        KvDOMAIN::Camera camera;
        if (found == sceneObjects.end() || !business->GetCamera(member.CameraId, camera)) continue;
        memberObjects.push_back(
            std::make_unique<CKvSceneCameraObj>(member, camera.Name, found->second));
    }
    if (receiver != nullptr) receiver->OnScenesLoaded(roots);
}
