/*
 * Carries the answer's device and status between record and XML. The reads are not checked, so a
 * body with a root is accepted even if "DeviceID" or "Status" is missing.
 */
#include "Signalling/Codec/EmergencyResponseCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void EmergencyResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "Status", cmd_.Status);
}

bool EmergencyResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "Status", cmd_.Status);
    return true;
}
