/*
 * Writes and reads the upload of scenes. The message fields lie under the root and the scenes in
 * "SceneList", where SceneXML handles the single entry.
 */
#include "Signalling/Codec/SceneOperateCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/SceneXML.h"

namespace {

constexpr char kSceneList[] = "SceneList";

}  // namespace

void SceneOperateCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<SceneXML>(root, kSceneList, cmd_.SceneList);
}

bool SceneOperateCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    // Nothing in cmd_ has been changed when this returns false.
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    // Num is the count of scenes read here; SumNum is taken from the body as sent, and the two are
    // not compared.
    xmlcodec::ReadCountedList<SceneXML>(root, kSceneList, cmd_.SceneList, cmd_.Num);
    return true;
}
