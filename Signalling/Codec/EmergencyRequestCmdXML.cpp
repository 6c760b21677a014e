/*
 * Converts the emergency request between record and XML, under the same element names in both
 * methods. ReadDocument ignores the results of its reads, so true means that a root was there, not
 * that the fields were.
 */
#include "Signalling/Codec/EmergencyRequestCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void EmergencyRequestCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendLong(root, "Seconds", cmd_.Seconds);
    xmlcodec::AppendBool(root, "Enable", cmd_.Enable);
}

bool EmergencyRequestCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadLong(root, "Seconds", cmd_.Seconds);
    xmlcodec::ReadBool(root, "Enable", cmd_.Enable);
    return true;
}
