/*
 * Binds the catalogue record to the Response root and the version-only declaration, which CmdXml
 * can take from its first template argument.
 */
#pragma once
// The template catalogue answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/GroupSceneCmds.h"

class CustomGroupTempCatalogResponseCmdXML
    : public CmdXml<CustomGroupTempCatalogResponseCmdXML, CustomGroupTempCatalogResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
