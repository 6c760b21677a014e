#pragma once
// One part of a custom-group answer; Num counts the groups and cameras read.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"

class CustomGroupResponseCmdXML : public CmdXml<CustomGroupResponseCmdXML, CustomGroupResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
