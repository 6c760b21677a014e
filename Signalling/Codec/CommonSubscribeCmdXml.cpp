/*
 * Converts the subscription to and from XML, writing CmdType, SubType, SN and then an optional ID.
 */
#include "Signalling/Codec/CommonSubscribeCmdXml.h"

#include "Signalling/Codec/XmlElements.h"

void CommonSubscribeCmdXml::BuildDocument() {
    TiXmlElement* root = StartDocument();
    // This subscription carries its SubType before the SN.
    xmlcodec::AppendCmdType(root, cmd_.CmdType);
    xmlcodec::AppendInt(root, "SubType", cmd_.SubType);
    xmlcodec::AppendInt(root, "SN", cmd_.SN);
    if (!cmd_.ID.empty()) xmlcodec::AppendText(root, "ID", cmd_.ID);
}

bool CommonSubscribeCmdXml::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    // CmdType and SN are read together although the writer puts SubType between them; SubType is
    // then looked up by name.
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "SubType", cmd_.SubType);
    xmlcodec::ReadString(root, "ID", cmd_.ID);
    return true;
}
