#pragma once
// The password change request; the password goes byte for byte into its element.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SceneEmergencyCmds.h"

class ChangePWRequestCmdXML
    : public CmdXml<ChangePWRequestCmdXML, ChangePWRequestCmd, PlainXmlBase> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
