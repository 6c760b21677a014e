#pragma once
// The alarm notice that reaches the client's alarm handling.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"

class ClientTriggerInfoNotifyCmdXML
    : public CmdXml<ClientTriggerInfoNotifyCmdXML, ClientTriggerInfoNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
