/*
 * Converts an answer with a type and a status to and from XML. Status is always written, while
 * Type depends on its sign: 0 is written as a real type, -1 leaves the element out.
 */
#include "Signalling/Codec/CommonResponseCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void CommonResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    // A negative type means the answer carries none.
    if (cmd_.Type >= 0) xmlcodec::AppendInt(root, "Type", cmd_.Type);
    xmlcodec::AppendInt(root, "Status", cmd_.Status);
}

bool CommonResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "Type", cmd_.Type);
    xmlcodec::ReadInt(root, "Status", cmd_.Status);
    return true;
}
