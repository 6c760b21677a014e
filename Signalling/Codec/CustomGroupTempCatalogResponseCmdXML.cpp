/*
 * Converts the template catalogue answer to and from XML, passing each list entry to
 * GroupTempletXML.
 */
#include "Signalling/Codec/CustomGroupTempCatalogResponseCmdXML.h"

#include "Signalling/Codec/GroupTempletXML.h"
#include "Signalling/Codec/ListForm.h"

namespace {

constexpr char kGroupTempList[] = "GroupTempList";

}  // namespace

void CustomGroupTempCatalogResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    // The Always form is used here, unlike the WriteList of CustomGroupOperateCmdXML, which leaves
    // an empty list out.
    xmlcodec::WriteListAlways<GroupTempletXML>(root, kGroupTempList, cmd_.GroupTempList);
}

bool CustomGroupTempCatalogResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    // Num receives the entry count of this message, kept apart from the SumNum that the sender
    // stated.
    xmlcodec::ReadCountedList<GroupTempletXML>(root, kGroupTempList, cmd_.GroupTempList, cmd_.Num);
    return true;
}
