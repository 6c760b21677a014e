/*
 * Converts the take-over notice between record and XML on two levels. The header and the notice's
 * own "DeviceID" stand under the root, and the details of the take-over stand under an "Info"
 * child. Both levels have a "DeviceID", so each read and write must name the right parent.
 */
#include "Signalling/Codec/GrabDeviceNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void GrabDeviceNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    const KvDOMAIN::GrabDeviceInfo& grab = cmd_.Info;
    TiXmlElement* info = xmlcodec::AppendElement(root, "Info");
    xmlcodec::AppendInt(info, "GrabType", grab.GrabType);
    xmlcodec::AppendText(info, "BeGrabDeviceID", grab.BeGrabDeviceID);
    xmlcodec::AppendInt(info, "BeGrabUserSessionID", grab.BeGrabUserSessionID);
    // The taker's device, under the same name as the notice's own one level up.
    xmlcodec::AppendText(info, "DeviceID", grab.DeviceID);
    xmlcodec::AppendInt(info, "UserSessionID", grab.UserSessionID);
    xmlcodec::AppendText(info, "UserName", grab.UserName);
    xmlcodec::AppendText(info, "IP", grab.IP);
}

bool GrabDeviceNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    TiXmlElement* info = xmlcodec::FirstChild(root, "Info");
    // A notice without "Info" is still accepted. cmd_.Info then stays as it was, so a result of
    // true does not prove that the details came.
    if (info == nullptr) return true;
    // This must be a reference: the reads below fill cmd_.Info through it, and a copy would lose
    // them.
    KvDOMAIN::GrabDeviceInfo& grab = cmd_.Info;
    xmlcodec::ReadInt(info, "GrabType", grab.GrabType);
    xmlcodec::ReadString(info, "BeGrabDeviceID", grab.BeGrabDeviceID);
    xmlcodec::ReadInt(info, "BeGrabUserSessionID", grab.BeGrabUserSessionID);
    // Read from info, not from root, where the same name would give the notice's own device.
    xmlcodec::ReadString(info, "DeviceID", grab.DeviceID);
    xmlcodec::ReadInt(info, "UserSessionID", grab.UserSessionID);
    xmlcodec::ReadString(info, "UserName", grab.UserName);
    xmlcodec::ReadString(info, "IP", grab.IP);
    return true;
}
