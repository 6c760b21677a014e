#pragma once
// Adding one whole strategy. The tree travels flat, level by level, and is joined again
// by the parent identifiers inside its entries.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyCatalogCmds.h"

class AddDecStrategyCmdXML : public CmdXml<AddDecStrategyCmdXML, AddDecStrategyCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
