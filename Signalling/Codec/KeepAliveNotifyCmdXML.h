#pragma once
// The session keepalive and the device status notice; a body without all four of
// "CmdType", "SN", "DeviceID" and "Status" is refused.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class KeepAliveNotifyCmdXML : public CmdXml<KeepAliveNotifyCmdXML, KeepAliveNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    KeepAliveNotifyCmdXML();

    void BuildDocument();
    bool ReadDocument();
};
