/*
 * Turns the free text command into XML and back: BuildDocument fills the document that
 * StartDocument opens, and ReadDocument fills cmd_ from CurrentElement.
 */
#include "Signalling/Codec/CommonMsgNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void CommonMsgNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendText(root, "Message", cmd_.Message);
}

bool CommonMsgNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadString(root, "Message", cmd_.Message);
    // Success means that a root existed; a lacking Message isn't reported.
    return true;
}
