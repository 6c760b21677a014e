#pragma once
// Adding one output tour, with its display strategies and tours, to an output strategy. The
// tree travels flat and is joined again by the identifiers inside its entries.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyOperationCmds.h"

class AddSpecDecOutTourCmdXML : public CmdXml<AddSpecDecOutTourCmdXML, AddSpecDecOutTourCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
