/*
 * Describes scenes and their cameras to OwnerMemberCache at compile time, with a scene as the
 * owner record and a camera in it as the member record; the class at the end adds nothing of its
 * own. Scenes are keyed by scene id alone, members by scene id and camera id together, so one
 * camera can sit in several scenes.
 */
#pragma once
// Scenes (saved views) and the cameras in them.
#include "Business/Data/OwnerMemberCache.h"
#include "Business/IBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/ResourceRecords.h"

struct SceneCacheTraits {
    using Owner = KvDOMAIN::Scene;
    using Member = KvDOMAIN::Scene_Camera;

    static RecordKey OwnerKey(const Owner& scene) { return {TextOf(scene.SceneId), {}}; }
    static RecordKey MemberKey(const Member& member) {
        return {TextOf(member.SceneId), TextOf(member.CameraId)};
    }
    // Both functions point into the member record itself, so the result is good only while that
    // record stays in place.
    static void* CameraIdOf(Member& member) { return member.CameraId; }
    static void* OwnerIdOf(Member& member) { return member.SceneId; }
    // A rename changes the remark name only.
    static void Rename(Owner& cached, const Owner& given) {
        CopyText(cached.RemarkName, given.RemarkName);
    }

    static constexpr int kOwnerType = UpdateData::kScenes;
    static constexpr int kOwnerAdded = UpdateData::kSceneAdded;
    static constexpr int kOwnerChanged = UpdateData::kSceneChanged;
    static constexpr int kMemberType = UpdateData::kSceneCameras;
    static constexpr int kMemberAdded = UpdateData::kSceneCameraAdded;
    static constexpr int kMemberChanged = UpdateData::kSceneCameraChanged;
    static constexpr const char* kStopText = "PlugInProcThread exit!";
};

class RemoteSceneRsrcsMgr : public OwnerMemberCache<SceneCacheTraits> {};
