/*
 * Declares the codec for a "Query" body around one ReplaceSpecDecDisTourListCmd, which holds the
 * tours themselves and not just their identifiers.
 */
#pragma once
// Replacing the display tours of one window.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyTourCmds.h"

class ReplaceSpecDecDisTourListCmdXML
    : public CmdXml<ReplaceSpecDecDisTourListCmdXML, ReplaceSpecDecDisTourListCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
