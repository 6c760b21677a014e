/*
 * Writes and reads a password change request: the header, DeviceID and Password, all directly
 * under the root.
 */
#include "Signalling/Codec/ChangePWRequestCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void ChangePWRequestCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendText(root, "Password", cmd_.Password);
}

bool ChangePWRequestCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    // Only a missing root fails the read; the results of the field reads are not consulted.
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadString(root, "Password", cmd_.Password);
    return true;
}
