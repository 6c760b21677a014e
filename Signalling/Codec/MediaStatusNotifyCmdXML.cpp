/*
 * Converts the end-of-media notice between record and XML. Reading goes through all four elements
 * before CheckElements judges them, so one missing element does not stop the others from being
 * read.
 */
#include "Signalling/Codec/MediaStatusNotifyCmdXML.h"

#include <string>
#include <vector>

#include "Signalling/Codec/XmlElements.h"

MediaStatusNotifyCmdXML::MediaStatusNotifyCmdXML() {
    // An element added here must also be collected in ReadDocument, or no body would pass.
    requiredElements_ = {"CmdType", "SN", "DeviceID", "NotifyType"};
}

void MediaStatusNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "NotifyType", cmd_.NotifyType);
}

bool MediaStatusNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    std::vector<std::string> found;
    if (xmlcodec::ReadCmdType(root, cmd_.CmdType)) found.push_back("CmdType");
    if (xmlcodec::ReadInt(root, "SN", cmd_.SN)) found.push_back("SN");
    if (xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID)) found.push_back("DeviceID");
    if (xmlcodec::ReadInt(root, "NotifyType", cmd_.NotifyType)) found.push_back("NotifyType");
    // False can follow a partly filled cmd_: with "NotifyType" missing, the other three fields may
    // already have been read.
    return CheckElements(found);
}
