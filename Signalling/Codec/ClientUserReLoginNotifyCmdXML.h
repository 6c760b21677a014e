#pragma once
// The notice that the user has logged in again elsewhere, with that login's address.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class ClientUserReLoginNotifyCmdXML
    : public CmdXml<ClientUserReLoginNotifyCmdXML, ClientUserReLoginNotifyCmd, PlainXmlBase> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
