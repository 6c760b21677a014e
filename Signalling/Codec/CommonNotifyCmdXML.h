#pragma once
// The notice that carries one identifier: the gateway's, or the encoder or decoder to restart.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"

class CommonNotifyCmdXML : public CmdXml<CommonNotifyCmdXML, CommonNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
