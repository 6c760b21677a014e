/*
 * Turns a strategy start or stop request into a document and back: the header, the identifier in
 * "DeviceID" and the switch in "IsEnable". Reading gives false only when there is no current
 * element.
 */
#include "Signalling/Codec/DecoderStrategyControlCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecoderStrategyControlCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "IsEnable", cmd_.IsEnable);
}

bool DecoderStrategyControlCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "IsEnable", cmd_.IsEnable);
    return true;
}
