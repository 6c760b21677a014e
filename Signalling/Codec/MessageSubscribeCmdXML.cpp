/*
 * Converts a message subscription between cmd_ and its XML elements, the same four values in both
 * directions. Reading fails only when there is no current element; the results of the single reads
 * are not examined, so true does not prove a complete body.
 */
#include "Signalling/Codec/MessageSubscribeCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void MessageSubscribeCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    // The plain number: the platform reads 1 and 0, not the boolean form.
    xmlcodec::AppendInt(root, "Enable", cmd_.Enable);
}

bool MessageSubscribeCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "Enable", cmd_.Enable);
    return true;
}
