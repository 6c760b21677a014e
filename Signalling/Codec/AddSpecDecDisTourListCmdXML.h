/*
 * Ties AddSpecDecDisTourListCmd to its XML form, a Query document, by passing the class itself to
 * the base template CmdXml.
 */
#pragma once
// Adding the display tours of one window.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyTourCmds.h"

class AddSpecDecDisTourListCmdXML
    : public CmdXml<AddSpecDecDisTourListCmdXML, AddSpecDecDisTourListCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
