#pragma once
// The content of one custom-group template; Num counts the entries read.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/CatalogAnswerCmds.h"

class CustomGroupTempResponseCmdXML
    : public CmdXml<CustomGroupTempResponseCmdXML, CustomGroupTempResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
