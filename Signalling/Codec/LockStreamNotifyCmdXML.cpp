/*
 * Converts the stream lock notice between record and XML. It has the "Handle" and "Enable" of
 * LockStreamCmdXML, with a "DeviceID" before them. Here too a missing field does not make
 * ReadDocument return false; only a missing root does.
 */
#include "Signalling/Codec/LockStreamNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void LockStreamNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendLong(root, "Handle", cmd_.Handle);
    xmlcodec::AppendBool(root, "Enable", cmd_.Enable);
}

bool LockStreamNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadLong(root, "Handle", cmd_.Handle);
    xmlcodec::ReadBool(root, "Enable", cmd_.Enable);
    return true;
}
