/*
 * Turns one alarm record into a Notify body and back: the root carries the header and a DeviceID,
 * the alarm itself sits in a single Item. Writing and reading rely on the same element names, so a
 * change on one side must be made on the other.
 */
#include "Signalling/Codec/ClientTriggerInfoNotifyCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/XmlElements.h"

namespace {

// Passed as a limit when Time is read; BuildDocument passes none when it writes Time.
constexpr size_t kMaxAlarmTimeLength = 20;
// Shared by both directions, so that the list written is the list looked for.
constexpr char kCameraList[] = "CameraList";
constexpr char kCamera[] = "CameraID";

}  // namespace

void ClientTriggerInfoNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    const KvDOMAIN::ClientTriggerInfo& alarm = cmd_.Info;
    TiXmlElement* item = xmlcodec::AppendElement(root, "Item");
    // The alarm's own DeviceID, kept apart from the root's element of the same name.
    xmlcodec::AppendChars(item, "DeviceID", alarm.DeviceID);
    xmlcodec::AppendInt(item, "DeviceType", alarm.DeviceType);
    xmlcodec::AppendInt(item, "AlarmType", alarm.AlarmType);
    xmlcodec::AppendText(item, "Time", alarm.Time);
    xmlcodec::AppendText(item, "DeviceName", alarm.DeviceName);
    xmlcodec::WriteTextList(item, kCameraList, kCamera, alarm.CameraList,
                            xmlcodec::TextListForm::kPlain);
}

bool ClientTriggerInfoNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    TiXmlElement* item = xmlcodec::FirstChild(root, "Item");
    // A body without Item still counts as read; Info keeps the defaults FromXml gave it.
    if (item == nullptr) return true;
    KvDOMAIN::ClientTriggerInfo& alarm = cmd_.Info;
    xmlcodec::ReadChars(item, "DeviceID", alarm.DeviceID);
    xmlcodec::ReadInt(item, "DeviceType", alarm.DeviceType);
    xmlcodec::ReadInt(item, "AlarmType", alarm.AlarmType);
    xmlcodec::ReadLimitedString(item, "Time", kMaxAlarmTimeLength, alarm.Time);
    xmlcodec::ReadString(item, "DeviceName", alarm.DeviceName);
    xmlcodec::ReadTextList(item, kCameraList, kCamera, alarm.CameraList);
    return true;
}
