/*
 * Converts the custom-group upload to and from XML, with CustomGroupXML handling each group in the
 * list. The scalar fields and the list share the root, and Num is set on reading but not written.
 */
#include "Signalling/Codec/CustomGroupOperateCmdXML.h"

#include "Signalling/Codec/CustomGroupXML.h"
#include "Signalling/Codec/ListForm.h"

namespace {

constexpr char kCustomGroupList[] = "CustomGroupList";

}  // namespace

void CustomGroupOperateCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<CustomGroupXML>(root, kCustomGroupList, cmd_.CustomGroupList);
}

bool CustomGroupOperateCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    // SumNum is read before OperateType, the reverse of the writing order; each read names its
    // element, so the two sequences needn't match.
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::ReadCountedList<CustomGroupXML>(root, kCustomGroupList, cmd_.CustomGroupList,
                                              cmd_.Num);
    return true;
}
