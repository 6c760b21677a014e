/*
 * Writes one part of a record-mark answer from cmd_ and reads it back. The message fields sit
 * under the root, and the marks follow in a list whose entries RecordMarkXML handles.
 */
#include "Signalling/Codec/RecordMarkResponseCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"
#include "Signalling/Codec/RecordMarkXML.h"

void RecordMarkResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<RecordMarkXML>(root, xmlcodec::kRecordMarkList, cmd_.RecordMarkList);
}

bool RecordMarkResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    // SumNum may cover more than this part, so the marks found here are counted separately into
    // cmd_.Num.
    xmlcodec::ReadCountedList<RecordMarkXML>(root, xmlcodec::kRecordMarkList, cmd_.RecordMarkList,
                                             cmd_.Num);
    return true;
}
