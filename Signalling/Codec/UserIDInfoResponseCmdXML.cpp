/*
 * Converts the user identity answer between its record and XML, telling the two identities apart
 * by position alone.
 */
#include "Signalling/Codec/UserIDInfoResponseCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void UserIDInfoResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    // The platform names both identities "Num": the user first, then the platform.
    xmlcodec::AppendChars(root, "Num", cmd_.UserIDInfo.UserID);
    // Must stay after the user's: swapping the two calls would exchange the identities at the
    // receiver.
    xmlcodec::AppendChars(root, "Num", cmd_.UserIDInfo.PlatformID);
}

bool UserIDInfoResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    TiXmlElement* user = xmlcodec::FirstChild(root, "Num");
    // Without the first "Num" there is no second either, so both fields keep their values.
    if (user == nullptr) return true;
    xmlcodec::CopyIfFits(xmlcodec::ElementText(user), cmd_.UserIDInfo.UserID);
    TiXmlElement* platform = xmlcodec::NextSibling(user, "Num");
    xmlcodec::CopyIfFits(xmlcodec::ElementText(platform), cmd_.UserIDInfo.PlatformID);
    return true;
}
