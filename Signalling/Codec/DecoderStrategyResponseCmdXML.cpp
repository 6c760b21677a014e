/*
 * Writes and reads one part of a strategy catalogue answer: the header, device, total and error
 * fields, followed by entries that DecStrategyListsXML handles. Unlike the upload, the list call
 * here does not depend on SumNum.
 */
#include "Signalling/Codec/DecoderStrategyResponseCmdXML.h"

#include "Signalling/Codec/DecStrategyListsXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

void DecoderStrategyResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    // The total is the record's own number and is not compared with the size of the list.
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::AppendInt(root, "ErrorCode", cmd_.ErrorCode);
    xmlcodec::AppendText(root, "ErrorInfo", cmd_.ErrorInfo);
    xmlcodec::WriteList<DecStrategyListsXML>(root, xmlcodec::kDecStrategyList,
                                             cmd_.DecStrategyList);
}

bool DecoderStrategyResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    // Elements are looked up by name, so this order may differ from the writer's, where "DeviceID"
    // comes before "SumNum".
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "ErrorCode", cmd_.ErrorCode);
    xmlcodec::ReadString(root, "ErrorInfo", cmd_.ErrorInfo);
    xmlcodec::ReadCountedList<DecStrategyListsXML>(root, xmlcodec::kDecStrategyList,
                                                   cmd_.DecStrategyList, cmd_.Num);
    return true;
}
