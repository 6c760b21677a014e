/*
 * Ties the privilege answer record to its root name and declaration form, for the conversion
 * methods implemented in the source file.
 */
#pragma once
// One part of a privilege answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"

class PrivilegeResponseCmdXML : public CmdXml<PrivilegeResponseCmdXML, PrivilegeResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
