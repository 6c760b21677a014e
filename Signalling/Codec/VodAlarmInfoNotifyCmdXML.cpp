/*
 * Converts an alarm notice between its record and XML. The root carries the header and a device
 * identifier, and the details of the alarm go into a nested "Info" element that has a device
 * identifier of its own.
 */
#include "Signalling/Codec/VodAlarmInfoNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void VodAlarmInfoNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    const KvDOMAIN::VodAlarmInfo& alarm = cmd_.Info;
    TiXmlElement* info = xmlcodec::AppendElement(root, "Info");
    // The same element name as under the root, but filled from the alarm record; the two values
    // are independent.
    xmlcodec::AppendChars(info, "DeviceID", alarm.DeviceID);
    xmlcodec::AppendInt(info, "DeviceType", alarm.DeviceType);
    xmlcodec::AppendInt(info, "AlarmType", alarm.AlarmType);
    xmlcodec::AppendText(info, "AlarmTime", alarm.AlarmTime);
    xmlcodec::AppendInt(info, "AlarmInChannel", alarm.AlarmInChannel);
    xmlcodec::AppendInt(info, "AlarmOutChannel", alarm.AlarmOutChannel);
    xmlcodec::AppendInt(info, "AlarmHDMask", alarm.AlarmHDMask);
}

bool VodAlarmInfoNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    TiXmlElement* info = xmlcodec::FirstChild(root, "Info");
    // A notice without "Info" is accepted, and the alarm details in the record stay as they were.
    if (info == nullptr) return true;
    KvDOMAIN::VodAlarmInfo& alarm = cmd_.Info;
    // Read from info, not root, or the outer identifier would be taken for the alarm's.
    xmlcodec::ReadChars(info, "DeviceID", alarm.DeviceID);
    xmlcodec::ReadInt(info, "DeviceType", alarm.DeviceType);
    xmlcodec::ReadInt(info, "AlarmType", alarm.AlarmType);
    xmlcodec::ReadString(info, "AlarmTime", alarm.AlarmTime);
    xmlcodec::ReadInt(info, "AlarmInChannel", alarm.AlarmInChannel);
    xmlcodec::ReadInt(info, "AlarmOutChannel", alarm.AlarmOutChannel);
    xmlcodec::ReadInt(info, "AlarmHDMask", alarm.AlarmHDMask);
    return true;
}
