/*
 * Turns a RecordMarkOperationCmd into an "Upload" body and back. Both directions work on cmd_, and
 * the marks go through the list helpers, which use RecordMarkXML for the single entry.
 */
#include "Signalling/Codec/RecordMarkOperationCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"
#include "Signalling/Codec/RecordMarkXML.h"

void RecordMarkOperationCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    // This upload carries its operation before the SN.
    xmlcodec::AppendCmdType(root, cmd_.CmdType);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::AppendInt(root, "SN", cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<RecordMarkXML>(root, xmlcodec::kRecordMarkList, cmd_.RecordMarkList);
}

bool RecordMarkOperationCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    // CmdType and SN are read together here, although the writer puts OperateType between them.
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    // BuildDocument writes no "Num"; cmd_.Num is filled from the list, while SumNum stays the
    // sender's figure.
    xmlcodec::ReadCountedList<RecordMarkXML>(root, xmlcodec::kRecordMarkList, cmd_.RecordMarkList,
                                             cmd_.Num);
    return true;
}
