/*
 * Writes and reads one output channel answer: header, device, total, error fields and then the
 * channel list, whose entries are handled by DecOutChannXML. The reader fails only when there is
 * no current element.
 */
#include "Signalling/Codec/DecoderOutChannResponseCmdXML.h"

#include "Signalling/Codec/DecOutChannXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

void DecoderOutChannResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    // SumNum comes from its own field and is not derived from the list, so whoever fills the
    // record must set it.
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::AppendInt(root, "ErrorCode", cmd_.ErrorCode);
    xmlcodec::AppendText(root, "ErrorInfo", cmd_.ErrorInfo);
    xmlcodec::WriteListAlways<DecOutChannXML>(root, xmlcodec::kDeviceList, cmd_.DeviceList);
}

bool DecoderOutChannResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadInt(root, "ErrorCode", cmd_.ErrorCode);
    xmlcodec::ReadString(root, "ErrorInfo", cmd_.ErrorInfo);
    // Num is handed over together with the list, while BuildDocument writes no Num from the
    // record.
    xmlcodec::ReadCountedList<DecOutChannXML>(root, xmlcodec::kDeviceList, cmd_.DeviceList,
                                              cmd_.Num);
    return true;
}
