/*
 * Converts the camera upload of a custom group to and from XML: the scalar fields go straight into
 * the root, and GroupCameraXML handles each camera in the list. SumNum travels as a field of its
 * own, while Num is not written.
 */
#include "Signalling/Codec/CustomGroupCameraOperateCmdXML.h"

#include "Signalling/Codec/GroupCameraXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

void CustomGroupCameraOperateCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<GroupCameraXML>(root, xmlcodec::kCustomGroupCameraList,
                                        cmd_.GroupCameraList);
}

bool CustomGroupCameraOperateCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    // Num is filled from the list read here, so it describes this message, whereas SumNum is
    // whatever the sender stated.
    xmlcodec::ReadCountedList<GroupCameraXML>(root, xmlcodec::kCustomGroupCameraList,
                                              cmd_.GroupCameraList, cmd_.Num);
    return true;
}
