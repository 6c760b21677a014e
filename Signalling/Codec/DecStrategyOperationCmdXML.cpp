/*
 * Writes and reads a strategy operation request as the common header plus one strategy identifier.
 * CmdType travels from the record, so the same layout serves both the adding and the deleting
 * request.
 */
#include "Signalling/Codec/DecStrategyOperationCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecStrategyOperationCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendText(root, "DecStrategyID", cmd_.DecStrategyID);
}

bool DecStrategyOperationCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadString(root, "DecStrategyID", cmd_.DecStrategyID);
    return true;
}
