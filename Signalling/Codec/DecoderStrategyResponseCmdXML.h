#pragma once
// One part of a strategy catalogue answer: each entry holds its levels as flat lists.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyCatalogCmds.h"

class DecoderStrategyResponseCmdXML
    : public CmdXml<DecoderStrategyResponseCmdXML, DecoderStrategyResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
