/*
 * Writes and reads the notice that a trigger started recording. The message's own "DeviceID" lies
 * under the root, while the details lie in a single "Item" that holds up to two more elements of
 * that name. Writer and reader therefore depend on the same order inside the item.
 */
#include "Signalling/Codec/RecordTriggerInfoNotifyCmdXML.h"

#include <cstring>

#include "Signalling/Codec/XmlElements.h"

namespace {

// Longest second device identifier or time that is accepted when reading, without the terminator.
constexpr size_t kMaxTextLength = 20;

}  // namespace

void RecordTriggerInfoNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    const KvDOMAIN::RecordTriggerInfo& info = cmd_.Info;
    TiXmlElement* item = xmlcodec::AppendElement(root, "Item");
    // Has to come before the second device's element, since the reader takes the item's first
    // "DeviceID" for this one.
    xmlcodec::AppendChars(item, "DeviceID", info.DeviceID);
    xmlcodec::AppendInt(item, "DeviceType", info.DeviceType);
    xmlcodec::AppendInt(item, "AlarmType", info.AlarmType);
    // The platform names the second device "DeviceID" too; only its place tells it apart.
    xmlcodec::AppendText(item, "DeviceID", info.SecondDeviceID);
    xmlcodec::AppendText(item, "Time", info.Time);
}

bool RecordTriggerInfoNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    TiXmlElement* item = xmlcodec::FirstChild(root, "Item");
    // A notice without an item still counts as read; cmd_.Info is left untouched.
    if (item == nullptr) return true;
    KvDOMAIN::RecordTriggerInfo& info = cmd_.Info;
    // Kept as an element, not just its text, because the search for the second "DeviceID" starts
    // from it.
    TiXmlElement* first = xmlcodec::FirstChild(item, "DeviceID");
    xmlcodec::CopyIfFits(xmlcodec::ElementText(first), info.DeviceID);
    xmlcodec::ReadInt(item, "DeviceType", info.DeviceType);
    xmlcodec::ReadInt(item, "AlarmType", info.AlarmType);
    const char* second = xmlcodec::ElementText(xmlcodec::NextSibling(first, "DeviceID"));
    // Looking one character past the limit is enough to tell: 20 characters give 20 and are taken,
    // 21 or more give 21 and leave SecondDeviceID as it was.
    if (second != nullptr && strnlen(second, kMaxTextLength + 1) <= kMaxTextLength) {
        info.SecondDeviceID = second;
    }
    xmlcodec::ReadLimitedString(item, "Time", kMaxTextLength, info.Time);
    return true;
}
