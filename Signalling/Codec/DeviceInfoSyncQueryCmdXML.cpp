/*
 * Converts the synchronisation query between its record and an XML body. BuildDocument writes the
 * fields in a fixed order, and ReadDocument looks them up by the same names, so a renamed element
 * must change in both.
 */
#include "Signalling/Codec/DeviceInfoSyncQueryCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void DeviceInfoSyncQueryCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "SyncDirection", cmd_.SyncDirection);
    xmlcodec::AppendInt(root, "DeviceType", cmd_.DeviceType);
    if (cmd_.DeviceList.empty()) return;
    // The identifiers stand directly in the list: no "Item", no "Num".
    TiXmlElement* list = xmlcodec::AppendElement(root, "DeviceList");
    for (const std::string& id : cmd_.DeviceList) xmlcodec::AppendText(list, "DeviceID", id);
}

bool DeviceInfoSyncQueryCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "SyncDirection", cmd_.SyncDirection);
    xmlcodec::ReadInt(root, "DeviceType", cmd_.DeviceType);
    TiXmlElement* list = xmlcodec::FirstChild(root, "DeviceList");
    // Entries are added behind those already in DeviceList, which is not cleared here.
    for (TiXmlElement* id = xmlcodec::FirstChild(list, "DeviceID"); id != nullptr;
         id = xmlcodec::NextSibling(id, "DeviceID")) {
        const char* text = xmlcodec::ElementText(id);
        // An element without text still gives an entry, an empty string, whereas ReadTextList
        // would skip it.
        cmd_.DeviceList.push_back(text != nullptr ? text : "");
    }
    return true;
}
