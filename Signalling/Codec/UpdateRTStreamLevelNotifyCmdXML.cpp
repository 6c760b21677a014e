/*
 * Converts a stream level notice between its record and XML.
 */
#include "Signalling/Codec/UpdateRTStreamLevelNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void UpdateRTStreamLevelNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendLong(root, "Handle", cmd_.Handle);
    xmlcodec::AppendInt(root, "Level", cmd_.Level);
}

bool UpdateRTStreamLevelNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    // Handle is a long, so it uses the long helpers; ReadInt would clamp it to the int range where
    // long is wider.
    xmlcodec::ReadLong(root, "Handle", cmd_.Handle);
    xmlcodec::ReadInt(root, "Level", cmd_.Level);
    return true;
}
