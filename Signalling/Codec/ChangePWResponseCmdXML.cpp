/*
 * Writes and reads the header, DeviceID and Enable flag of a password change answer, with cmd_ as
 * source and target.
 */
#include "Signalling/Codec/ChangePWResponseCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void ChangePWResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendBool(root, "Enable", cmd_.Enable);
}

bool ChangePWResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    // Null until FromXml has found the root; cmd_ then stays unchanged.
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadBool(root, "Enable", cmd_.Enable);
    return true;
}
