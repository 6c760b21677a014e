#pragma once
// The notice that a module's data changed on the platform.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/NotificationCmds.h"

class DataUpdateNotifyCmdXML : public CmdXml<DataUpdateNotifyCmdXML, DataUpdateNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
