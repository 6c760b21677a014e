/*
 * Writes and reads the upload of a scene's cameras. The operation, the device and the total sit
 * under the root, and SceneCameraXML handles the entries of the list that follows.
 */
#include "Signalling/Codec/SceneCameraOperateCmdXML.h"

#include "Signalling/Codec/ListNames.h"
#include "Signalling/Codec/SceneCameraXML.h"
#include "Signalling/Codec/ListForm.h"

namespace {


}  // namespace

void SceneCameraOperateCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<SceneCameraXML>(root, xmlcodec::kSceneCameraList, cmd_.SceneCameraList);
}

bool SceneCameraOperateCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    // The writer sends SumNum but not Num; Num is set from the cameras read in this message and
    // can be lower than SumNum when the upload is split.
    xmlcodec::ReadCountedList<SceneCameraXML>(root, xmlcodec::kSceneCameraList,
                                              cmd_.SceneCameraList, cmd_.Num);
    return true;
}
