/*
 * Converts a query holding one service type between its record and XML, with both directions
 * working on the same cmd_.
 */
#include "Signalling/Codec/ServiceImplAddrInfoQuestCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void ServiceImplAddrInfoQuestCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "ServiceImplType", cmd_.ServiceImplType);
}

bool ServiceImplAddrInfoQuestCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    // A missing or empty element leaves the field as it was.
    xmlcodec::ReadInt(root, "ServiceImplType", cmd_.ServiceImplType);
    return true;
}
