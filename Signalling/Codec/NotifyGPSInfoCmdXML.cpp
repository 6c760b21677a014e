#include "Signalling/Codec/NotifyGPSInfoCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void NotifyGPSInfoCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    // The record holds no type; the notice always has this one, and no SN.
    xmlcodec::AppendCmdType(root, kCmdNotifyGPSInfo);
    if (!cmd_.ID.empty()) xmlcodec::AppendText(root, "ID", cmd_.ID);
    if (!cmd_.Info.empty()) xmlcodec::AppendText(root, "Info", cmd_.Info);
}

bool NotifyGPSInfoCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadString(root, "ID", cmd_.ID);
    xmlcodec::ReadString(root, "Info", cmd_.Info);
    return true;
}
