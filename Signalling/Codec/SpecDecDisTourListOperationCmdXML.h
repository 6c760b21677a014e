#pragma once
// Adding or deleting display tours of one window by their identifiers.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyTourCmds.h"

class SpecDecDisTourListOperationCmdXML
    : public CmdXml<SpecDecDisTourListOperationCmdXML, SpecDecDisTourListOperationCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
