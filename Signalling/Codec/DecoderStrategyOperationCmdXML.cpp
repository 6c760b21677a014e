/*
 * Writes and reads a strategy upload whose entries are handled by DecStrategyListsXML. The header,
 * device and operation are written in every case, while the total and the list appear only for a
 * positive SumNum.
 */
#include "Signalling/Codec/DecoderStrategyOperationCmdXML.h"

#include "Signalling/Codec/DecStrategyListsXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

void DecoderStrategyOperationCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
    // Without a total the upload names no strategy, whatever the list holds.
    if (cmd_.SumNum <= 0) return;
    // With SumNum 2 both this element and the list follow; with 0 the document ends after
    // "OperateType".
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<DecStrategyListsXML>(root, xmlcodec::kDecStrategyList,
                                             cmd_.DecStrategyList);
}

bool DecoderStrategyOperationCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    // The reader does not test SumNum first, so a list present in the text is read even when the
    // total is 0 or absent.
    xmlcodec::ReadCountedList<DecStrategyListsXML>(root, xmlcodec::kDecStrategyList,
                                                   cmd_.DecStrategyList, cmd_.Num);
    return true;
}
