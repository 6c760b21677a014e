/*
 * Ties the password change answer's record to the root Response, with both document methods called
 * through the CmdXml base.
 */
#pragma once
// The answer to a password change request.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/QueryServiceCmds.h"

class ChangePWResponseCmdXML
    : public CmdXml<ChangePWResponseCmdXML, ChangePWResponseCmd, PlainXmlBase> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
