/*
 * Writes and reads the running-strategy notice: header, "DeviceID" and "OperateType". The
 * operation value passes through as a plain integer with no range check, so the receiver of the
 * record has to interpret it.
 */
#include "Signalling/Codec/DecoderStrategyIsRunningNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecoderStrategyIsRunningNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "OperateType", cmd_.OperateType);
}

bool DecoderStrategyIsRunningNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "OperateType", cmd_.OperateType);
    return true;
}
