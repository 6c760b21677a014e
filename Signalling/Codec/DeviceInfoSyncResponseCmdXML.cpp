/*
 * Converts the synchronisation answer, a status and a list of devices, between record and XML. The
 * two methods mirror each other: BuildDocument writes one "Item" per device, and ReadDocument
 * turns each "Item" into one DeviceSyncInfo at the end of DeviceList.
 */
#include "Signalling/Codec/DeviceInfoSyncResponseCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void DeviceInfoSyncResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "Status", cmd_.Status);
    // With no device the whole list element is left out, so the body holds only the header and
    // "Status".
    if (cmd_.DeviceList.empty()) return;
    // A list without "Num".
    TiXmlElement* list = xmlcodec::AppendElement(root, "DeviceList");
    for (const KvDOMAIN::DeviceSyncInfo& device : cmd_.DeviceList) {
        TiXmlElement* item = xmlcodec::AppendElement(list, "Item");
        xmlcodec::AppendText(item, "DeviceID", device.DeviceID);
        xmlcodec::AppendText(item, "DeviceName", device.DeviceName);
        xmlcodec::AppendInt(item, "DeviceType", device.DeviceType);
    }
}

bool DeviceInfoSyncResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "Status", cmd_.Status);
    TiXmlElement* list = xmlcodec::FirstChild(root, "DeviceList");
    for (TiXmlElement* item = xmlcodec::FirstChild(list, "Item"); item != nullptr;
         item = xmlcodec::NextSibling(item, "Item")) {
        // A fresh record per "Item" keeps the previous device's values out: an "Item" without
        // "DeviceType" gives 0, not its neighbour's type.
        KvDOMAIN::DeviceSyncInfo device;
        xmlcodec::ReadString(item, "DeviceID", device.DeviceID);
        xmlcodec::ReadString(item, "DeviceName", device.DeviceName);
        xmlcodec::ReadInt(item, "DeviceType", device.DeviceType);
        cmd_.DeviceList.push_back(std::move(device));
    }
    return true;
}
