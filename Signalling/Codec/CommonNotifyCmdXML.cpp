/*
 * Converts the one-identifier notice to and from XML; ID is written only when it isn't empty, so a
 * notice without one ends after the header.
 */
#include "Signalling/Codec/CommonNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void CommonNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    if (!cmd_.ID.empty()) xmlcodec::AppendText(root, "ID", cmd_.ID);
}

bool CommonNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadString(root, "ID", cmd_.ID);
    return true;
}
