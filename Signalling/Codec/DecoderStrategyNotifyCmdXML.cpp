/*
 * Carries a strategy change notice as header, "DeviceID" and "OperateType". The children are the
 * same as in the running-strategy notice, so CmdType in the header is what tells the two apart.
 */
#include "Signalling/Codec/DecoderStrategyNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecoderStrategyNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
}

bool DecoderStrategyNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    return true;
}
