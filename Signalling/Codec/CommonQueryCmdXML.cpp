/*
 * Converts the data-update query to and from XML: Type is always written, ID only when it has
 * text. ReadDocument fails only when there is no current element, so true doesn't prove that Type
 * or ID arrived.
 */
#include "Signalling/Codec/CommonQueryCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void CommonQueryCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "Type", cmd_.Type);
    if (!cmd_.ID.empty()) xmlcodec::AppendText(root, "ID", cmd_.ID);
}

bool CommonQueryCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "Type", cmd_.Type);
    xmlcodec::ReadString(root, "ID", cmd_.ID);
    return true;
}
