/*
 * Writes and reads one scene catalogue entry that holds two separate lists. SceneXML and
 * SceneCameraXML handle their items, and both lists hang directly under the entry's target, told
 * apart by name.
 */
#include "Signalling/Codec/SceneInfoXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"
#include "Signalling/Codec/SceneCameraXML.h"
#include "Signalling/Codec/SceneXML.h"

namespace {

// The platform names the list of scenes "Scene", not "SceneList".
constexpr char kScenes[] = "Scene";

}  // namespace

void SceneInfoXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::WriteList<SceneXML>(target, kScenes, entry_.Scenes);
    xmlcodec::WriteList<SceneCameraXML>(target, xmlcodec::kSceneCameraList, entry_.SceneCameras);
}

bool SceneInfoXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    // The results of both list reads are ignored, so an entry with one list or neither is still
    // accepted.
    xmlcodec::ReadList<SceneXML>(target, kScenes, entry_.Scenes);
    xmlcodec::ReadList<SceneCameraXML>(target, xmlcodec::kSceneCameraList, entry_.SceneCameras);
    return true;
}
