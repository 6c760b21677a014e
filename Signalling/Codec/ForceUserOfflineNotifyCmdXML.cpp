/*
 * Converts the forced-offline notice between record and XML. Both methods use the same four
 * element names after the header, and ReadDocument returns true whenever there is a root.
 */
#include "Signalling/Codec/ForceUserOfflineNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

namespace {

// A platform user identifier.
constexpr size_t kMaxUserIDLength = 20;

}  // namespace

void ForceUserOfflineNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendText(root, "UserID", cmd_.UserID);
    xmlcodec::AppendInt(root, "LoginType", cmd_.LoginType);
    xmlcodec::AppendInt(root, "PersistTime", cmd_.PersistTime);
    xmlcodec::AppendInt(root, "RespCode", cmd_.RespCode);
}

bool ForceUserOfflineNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    // The limit of 20 is given on reading only; BuildDocument passes UserID on at whatever length
    // it has.
    xmlcodec::ReadLimitedString(root, "UserID", kMaxUserIDLength, cmd_.UserID);
    xmlcodec::ReadInt(root, "LoginType", cmd_.LoginType);
    xmlcodec::ReadInt(root, "PersistTime", cmd_.PersistTime);
    xmlcodec::ReadInt(root, "RespCode", cmd_.RespCode);
    return true;
}
