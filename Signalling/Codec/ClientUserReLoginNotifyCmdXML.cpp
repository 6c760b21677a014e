/*
 * Writes and reads the notice of a second login: header and DeviceID on the root, that login's
 * address and port in one Item that mirrors cmd_.ReLoginInfo.
 */
#include "Signalling/Codec/ClientUserReLoginNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void ClientUserReLoginNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    TiXmlElement* item = xmlcodec::AppendElement(root, "Item");
    xmlcodec::AppendText(item, "IPAddress", cmd_.ReLoginInfo.IP);
    xmlcodec::AppendInt(item, "Port", cmd_.ReLoginInfo.Port);
}

bool ClientUserReLoginNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    TiXmlElement* item = xmlcodec::FirstChild(root, "Item");
    // Item may be missing: the method still returns true, and ReLoginInfo keeps the defaults that
    // FromXml set.
    if (item != nullptr) {
        xmlcodec::ReadString(item, "IPAddress", cmd_.ReLoginInfo.IP);
        xmlcodec::ReadInt(item, "Port", cmd_.ReLoginInfo.Port);
    }
    return true;
}
