/*
 * Converts a query between record and XML whose whole content is the common header, CmdType and
 * then SN.
 */
#include "Signalling/Codec/UserIDInfoQueryCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void UserIDInfoQueryCmdXML::BuildDocument() {
    xmlcodec::AppendHeader(StartDocument(), cmd_.CmdType, cmd_.SN);
}

bool UserIDInfoQueryCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    return true;
}
