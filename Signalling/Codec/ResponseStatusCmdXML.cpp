/*
 * Writes and reads a status answer: the header, a numeric status and an optional explanation.
 */
#include "Signalling/Codec/ResponseStatusCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void ResponseStatusCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "Status", cmd_.Status);
    // An empty explanation leaves no "Info" element, so a receiver must not count on finding one.
    if (!cmd_.Info.empty()) xmlcodec::AppendText(root, "Info", cmd_.Info);
}

bool ResponseStatusCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "Status", cmd_.Status);
    xmlcodec::ReadString(root, "Info", cmd_.Info);
    return true;
}
