#pragma once
// The end-of-file notice of a media call; a body without all four of "CmdType", "SN",
// "DeviceID" and "NotifyType" is refused.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"

class MediaStatusNotifyCmdXML : public CmdXml<MediaStatusNotifyCmdXML, MediaStatusNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    MediaStatusNotifyCmdXML();

    void BuildDocument();
    bool ReadDocument();
};
