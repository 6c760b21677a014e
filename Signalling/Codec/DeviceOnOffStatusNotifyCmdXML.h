#pragma once
// The online and offline states of a list of devices.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"

class DeviceOnOffStatusNotifyCmdXML
    : public CmdXml<DeviceOnOffStatusNotifyCmdXML, DeviceOnOffStatusNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
