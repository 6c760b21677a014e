/*
 * Converts the content of a template to and from XML, with CustomGroupInfoXML handling each entry.
 * It shares the list name and entry type with CustomGroupResponseCmdXML but counts differently.
 */
#include "Signalling/Codec/CustomGroupTempResponseCmdXML.h"

#include "Signalling/Codec/CustomGroupInfoXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

namespace {


}  // namespace

void CustomGroupTempResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteListAlways<CustomGroupInfoXML>(root, xmlcodec::kCustomGroupInfoList,
                                                  cmd_.CustomGroupInfoList);
}

bool CustomGroupTempResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    // The count is of entries, not of what they hold: two entries with 5 groups and cameras
    // between them give 2 here, but 5 in CustomGroupResponseCmdXML.
    xmlcodec::ReadCountedList<CustomGroupInfoXML>(root, xmlcodec::kCustomGroupInfoList,
                                                  cmd_.CustomGroupInfoList, cmd_.Num);
    return true;
}
