#pragma once
// The user identity answer: two elements both named "Num", the user first.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/CatalogAnswerCmds.h"

class UserIDInfoResponseCmdXML : public CmdXml<UserIDInfoResponseCmdXML, UserIDInfoResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
