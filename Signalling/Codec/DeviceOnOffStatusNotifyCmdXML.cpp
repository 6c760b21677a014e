/*
 * Converts a list of device states between record and XML, with the flag Online carried as a word.
 * On the way the flag passes through the integers kOffline and kOnline, which OnlineStatusToString
 * and StringToOnlineStatus work with. ReadDocument returns false only when there is no root.
 */
#include "Signalling/Codec/DeviceOnOffStatusNotifyCmdXML.h"

#include "Signalling/Codec/ListNames.h"
#include "Signalling/Codec/ValueTables.h"
#include "Signalling/Codec/XmlElements.h"

namespace {

// Both numbers must agree with the status table, because they are passed to it and compared with
// its result.
constexpr int kOffline = 0;
constexpr int kOnline = 1;

}  // namespace

void DeviceOnOffStatusNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    if (cmd_.DeviceList.empty()) return;
    // A list without "Num".
    TiXmlElement* list = xmlcodec::AppendElement(root, xmlcodec::kDeviceList);
    for (const KvDOMAIN::DeviceOnOffStatus& device : cmd_.DeviceList) {
        TiXmlElement* item = xmlcodec::AppendElement(list, "Item");
        xmlcodec::AppendChars(item, "DeviceID", device.DeviceID);
        xmlcodec::AppendInt(item, "Type", device.Type);
        xmlcodec::AppendText(item, "Online",
                             OnlineStatusToString(device.Online ? kOnline : kOffline));
    }
}

bool DeviceOnOffStatusNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    TiXmlElement* list = xmlcodec::FirstChild(root, xmlcodec::kDeviceList);
    for (TiXmlElement* item = xmlcodec::FirstChild(list, "Item"); item != nullptr;
         item = xmlcodec::NextSibling(item, "Item")) {
        KvDOMAIN::DeviceOnOffStatus device;
        xmlcodec::ReadChars(item, "DeviceID", device.DeviceID);
        xmlcodec::ReadInt(item, "Type", device.Type);
        // Only the word for offline means offline; devices send other spellings of online.
        const char* online = xmlcodec::ChildText(item, "Online");
        // A table result of 0 gives false, and 1 or another number gives true. Without a text in
        // "Online" the assignment is skipped and the new record keeps its default.
        if (online != nullptr) device.Online = StringToOnlineStatus(online) != kOffline;
        cmd_.DeviceList.push_back(device);
    }
    return true;
}
