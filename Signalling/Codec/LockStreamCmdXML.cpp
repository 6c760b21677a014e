/*
 * Converts the stream lock request, a handle and an on-off flag, between record and XML. No
 * required names are set and the reads are not checked, so ReadDocument fails only without a root.
 */
#include "Signalling/Codec/LockStreamCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void LockStreamCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendLong(root, "Handle", cmd_.Handle);
    xmlcodec::AppendBool(root, "Enable", cmd_.Enable);
}

bool LockStreamCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadLong(root, "Handle", cmd_.Handle);
    xmlcodec::ReadBool(root, "Enable", cmd_.Enable);
    return true;
}
