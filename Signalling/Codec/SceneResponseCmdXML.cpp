/*
 * Writes and reads one part of a scene catalogue answer. Its list nests two levels: SceneInfoXML
 * handles an entry, which in turn holds lists of scenes and of scene cameras.
 */
#include "Signalling/Codec/SceneResponseCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/SceneInfoXML.h"

namespace {

constexpr char kSceneInfoList[] = "SceneInfoList";

}  // namespace

void SceneResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<SceneInfoXML>(root, kSceneInfoList, cmd_.SceneInfoList);
}

bool SceneResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    // When the list read reports false, the message still counts as read, but Num keeps its
    // earlier value.
    if (!xmlcodec::ReadList<SceneInfoXML>(root, kSceneInfoList, cmd_.SceneInfoList)) return true;
    // The sender's total counts scenes and scene cameras, so this part's count does too.
    int count = 0;
    for (const SceneInfo& info : cmd_.SceneInfoList) {
        // An entry with 2 scenes and 3 cameras adds 5, not 1; a second entry with 1 scene brings
        // the count to 6.
        count += static_cast<int>(info.Scenes.size() + info.SceneCameras.size());
    }
    cmd_.Num = count;
    return true;
}
