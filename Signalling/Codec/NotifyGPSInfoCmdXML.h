#pragma once
// A GPS report: the class writes its own CmdType and no SN.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/NotificationCmds.h"

class NotifyGPSInfoCmdXML : public CmdXml<NotifyGPSInfoCmdXML, NotifyGPSInfoCmd, PlainXmlBase> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
