#pragma once
// The notice that another user took over a device or stream.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/NotificationCmds.h"

class GrabDeviceNotifyCmdXML : public CmdXml<GrabDeviceNotifyCmdXML, GrabDeviceNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
