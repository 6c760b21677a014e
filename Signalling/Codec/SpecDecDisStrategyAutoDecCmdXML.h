#pragma once
// Switching the automatic decoding of one window on or off.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/TourPositionSyncCmds.h"

class SpecDecDisStrategyAutoDecCmdXML
    : public CmdXml<SpecDecDisStrategyAutoDecCmdXML, SpecDecDisStrategyAutoDecCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
