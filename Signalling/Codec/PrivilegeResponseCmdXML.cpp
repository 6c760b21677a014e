/*
 * Converts one part of a privilege answer between cmd_ and XML, leaving each list entry to
 * PrivilegeXML. The two directions differ: ResourceType is only written, and Num is handed over
 * only when the list is read. Reading fails only without a current element.
 */
#include "Signalling/Codec/PrivilegeResponseCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/PrivilegeXML.h"

namespace {

constexpr char kPrivilegeList[] = "PrivilegeList";

}  // namespace

void PrivilegeResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::AppendInt(root, "ResourceType", cmd_.ResourceType);
    xmlcodec::WriteListAlways<PrivilegeXML>(root, kPrivilegeList, cmd_.PrivilegeList);
}

bool PrivilegeResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    // The resource type is not taken from answers: it stays 0.
    xmlcodec::ReadCountedList<PrivilegeXML>(root, kPrivilegeList, cmd_.PrivilegeList, cmd_.Num);
    return true;
}
